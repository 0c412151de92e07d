/*
 * Plays the desktop in memory: the clipboard, opened links, recent files and print answers are
 * plain containers behind one mutex, while canvases, fonts and PDF output use the real drawing
 * code. RunApplication blocks its thread until QuitApplication raises a flag; the three run flags
 * share one condition variable, through which another thread can wait for the start. The mutex
 * isn't recursive, so methods here call one another, the application and the windows only after
 * letting go of it.
 */
#include "HeadlessPlatform.h"

#include "CairoCanvas.h"
#include "FontCatalog.h"
#include "PdfWriter.h"
#include "app/Application.h"
#include "app/MessageCode.h"
#include "app/Window.h"
#include "foundation/InternalException.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

HeadlessPlatform::HeadlessPlatform(int screenWidth, int screenHeight)
	: screenWidth(screenWidth), screenHeight(screenHeight)
{
}

std::shared_ptr<const FontFace> HeadlessPlatform::ResolveFont(const char* family, int size, int style)
{
	return FontCatalog::Resolve(family, size, style);
}

std::unique_ptr<Canvas> HeadlessPlatform::CreateCanvas(int pixelWidth, int pixelHeight)
{
	return std::make_unique<CairoCanvas>(pixelWidth, pixelHeight);
}

std::unique_ptr<WindowPeer> HeadlessPlatform::CreateWindowPeer(Window* window, const Rectangle& frame,
                                                               const std::string& title, WindowPeer::Look look)
{
	return std::make_unique<HeadlessWindowPeer>(window, frame, title, look);
}

Rectangle HeadlessPlatform::ScreenFrame()
{
	std::lock_guard<std::mutex> guard(mutex);
	// Edges are inclusive: a screen 1280 wide runs from 0 to 1279.
	return Rectangle(0, 0, screenWidth - 1, screenHeight - 1);
}

void HeadlessPlatform::SetScreenSize(int width, int height)
{
	{
		std::lock_guard<std::mutex> guard(mutex);
		screenWidth = width;
		screenHeight = height;
	}
	// Built after the lock is released, since ScreenFrame takes the same mutex and would deadlock.
	BMessage changed(SystemMessage::screenChanged);
	changed.AddRect("frame", ScreenFrame());
	for (Window* window : Window::AllWindows())
		Window::PostIfOpen(window, changed);
}

int HeadlessPlatform::RunApplication(Application& application, int argc, char** argv)
{
	{
		// The quit flag is deliberately left out: a QuitApplication that came before this run, or
		// comes from RefsReceived or ReadyToRun, still ends the wait below at once.
		std::lock_guard<std::mutex> guard(mutex);
		started = false;
		ended = false;
	}
	// Files arrive by their full paths, as the desktop hands them over.
	BMessage refs(SystemMessage::refsReceived);
	for (int i = 1; i < argc; ++i) {
		if (argv[i][0] == '-')
			continue;
		std::error_code failed;
		std::filesystem::path full = std::filesystem::absolute(argv[i], failed);
		// The clean-up works on the text alone and follows no links: from /home/a, "../b/./c.txt"
		// becomes "/home/b/c.txt". If no absolute path can be made, the argument goes in as typed.
		refs.AddString("refs", failed ? std::string(argv[i]) : full.lexically_normal().string());
	}
	if (refs.HasField("refs"))
		application.RefsReceived(&refs);
	application.ReadyToRun();
	// Locked only after the callbacks, so that they can use the clipboard, the screen or
	// QuitApplication without deadlock.
	std::unique_lock<std::mutex> guard(mutex);
	started = true;
	quitChanged.notify_all();
	quitChanged.wait(guard, [this] { return quit; });
	// The request is used up, so a later run can wait again. Setting ended under the same lock
	// keeps HasQuit true without a gap.
	quit = false;
	ended = true;
	quitChanged.notify_all();
	return 0;
}

bool HeadlessPlatform::WaitUntilStarted()
{
	std::unique_lock<std::mutex> guard(mutex);
	quitChanged.wait(guard, [this] { return started || quit || ended; });
	// A quit also ends the wait, so the flags are checked again to tell running from already over.
	return started && !quit && !ended;
}

bool HeadlessPlatform::HasQuit() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return quit || ended;
}

void HeadlessPlatform::QuitApplication()
{
	{
		std::lock_guard<std::mutex> guard(mutex);
		quit = true;
	}
	quitChanged.notify_all();
}

void HeadlessPlatform::CopyToClipboard(const std::string& xml, const std::string& text)
{
	std::lock_guard<std::mutex> guard(mutex);
	clipboard.clear();
	clipboard["text/xml"] = xml;
	clipboard["text/plain"] = text;
}

std::string HeadlessPlatform::GetClipboardText()
{
	return ClipboardData("text/plain");
}

std::string HeadlessPlatform::GetClipboardXML()
{
	return ClipboardData("text/xml");
}

std::string HeadlessPlatform::ClipboardData(const std::string& type) const
{
	std::lock_guard<std::mutex> guard(mutex);
	auto found = clipboard.find(type);
	return found == clipboard.end() ? std::string() : found->second;
}

void HeadlessPlatform::SetClipboardText(const std::string& text)
{
	std::lock_guard<std::mutex> guard(mutex);
	// Clearing drops the XML too, so text from another program is never paired with XML from an
	// earlier copy.
	clipboard.clear();
	clipboard["text/plain"] = text;
}

void HeadlessPlatform::SetClipboardXML(const std::string& xml)
{
	std::lock_guard<std::mutex> guard(mutex);
	clipboard.clear();
	clipboard["text/xml"] = xml;
}

bool HeadlessPlatform::ShowURI(const std::string& uri, std::string* error)
{
	std::lock_guard<std::mutex> guard(mutex);
	openedURIs.push_back(uri);
	return true;
}

std::vector<std::string> HeadlessPlatform::OpenedURIs() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return openedURIs;
}

HeadlessWindowPeer& HeadlessPlatform::PeerOf(Window* window)
{
	auto peer = dynamic_cast<HeadlessWindowPeer*>(&window->Peer());
	if (!peer)
		throw InternalException("HeadlessPlatform::PeerOf: Not a headless window.");
	return *peer;
}

void HeadlessPlatform::AddRecentFile(const std::string& path)
{
	std::lock_guard<std::mutex> guard(mutex);
	// Removing the old entry first keeps a path from appearing twice: adding b to a, b, c gives b,
	// a, c.
	recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
	recent.insert(recent.begin(), path);
}

std::vector<std::string> HeadlessPlatform::RecentFiles(size_t most)
{
	std::lock_guard<std::mutex> guard(mutex);
	std::vector<std::string> files;
	for (const std::string& path : recent) {
		// A missing file doesn't count towards the limit: with most at 2 and the first of three
		// gone, the other two are returned. It stays in the list and shows up again if the file
		// comes back.
		if (files.size() < most && access(path.c_str(), F_OK) == 0)
			files.push_back(path);
	}
	return files;
}

bool HeadlessPlatform::WritePDF(PrintJob& job, const PaperSize& paper,
                                const std::function<bool(const char*, size_t)>& write, std::string* error)
{
	return PdfWriter::Write(job, paper, write, error);
}

void HeadlessPlatform::QueuePrintAnswer(const std::string& pdfPath)
{
	std::lock_guard<std::mutex> guard(mutex);
	printAnswers.push_back(pdfPath);
}

std::vector<std::string> HeadlessPlatform::PrintRequests() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return printRequests;
}

Platform::PrintOutcome HeadlessPlatform::Print(PrintJob& job, std::string* error)
{
	std::string path;
	{
		std::lock_guard<std::mutex> guard(mutex);
		// An empty path in the queue acts as Cancel, the same as an empty queue, but uses up its
		// turn.
		if (!printAnswers.empty()) {
			path = printAnswers.front();
			printAnswers.erase(printAnswers.begin());
		}
		printRequests.push_back("\"" + job.Title() + "\" -> " + (path.empty() ? "cancel" : path));
	}
	if (path.empty())
		return PrintOutcome::Cancelled;
	// Written beside its name first, so that a failed print leaves nothing.
	std::string partial = path + ".part";
	FILE* file = fopen(partial.c_str(), "wb");
	if (!file) {
		*error = "Couldn't print to \"" + path + "\": " + strerror(errno) + ".";
		return PrintOutcome::Failed;
	}
	bool written = PdfWriter::Write(
		job, PaperSize::a4, [file](const char* data, size_t length) { return fwrite(data, 1, length, file) == length; },
		error);
	// Buffered data may reach the disk only at the close, so a full disk can show up here first.
	// The file is closed in either case; an earlier write error keeps its own message.
	if (fclose(file) != 0 && written) {
		*error = "Couldn't print to \"" + path + "\".";
		written = false;
	}
	// The rename is tried only after a complete write, and replaces an older file of that name in
	// one step. If written is still true inside, it was the rename that failed.
	if (!written || rename(partial.c_str(), path.c_str()) != 0) {
		if (written)
			*error = "Couldn't print to \"" + path + "\": " + strerror(errno) + ".";
		unlink(partial.c_str());
		return PrintOutcome::Failed;
	}
	return PrintOutcome::Printed;
}
