/*
 * Keeps the process's one platform in an atomic pointer, which Install swaps and Current reads, so
 * both may be called from different threads. The virtual methods here are the answers of a
 * platform without a file chooser, recent list, PDF writer or print dialog.
 */
#include "Platform.h"

#include "foundation/InternalException.h"

#include <atomic>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {
std::atomic<Platform*> installed{nullptr};
}

Platform* Platform::Install(Platform* platform)
{
	return installed.exchange(platform);
}

bool Platform::IsInstalled()
{
	return installed.load() != nullptr;
}

Platform& Platform::Current()
{
	Platform* platform = installed.load();
	if (!platform)
		throw InternalException("Platform::Current: No window system was set up.");
	return *platform;
}

std::vector<std::string> Platform::ChooseFiles(const FileChoice&)
{
	return {};
}

void Platform::AddRecentFile(const std::string&)
{
}

std::vector<std::string> Platform::RecentFiles(size_t)
{
	return {};
}

// Error is written without a null check, so callers must pass a string; write isn't called.
bool Platform::WritePDF(PrintJob&, const PaperSize&, const std::function<bool(const char*, size_t)>&,
                        std::string* error)
{
	*error = "This window system can't make PDF documents.";
	return false;
}

Platform::PrintOutcome Platform::Print(PrintJob&, std::string* error)
{
	*error = "This window system has no print dialog.";
	return PrintOutcome::Failed;
}
