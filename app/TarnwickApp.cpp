#include "TarnwickApp.h"

#include "display/Spelling.h"

#include "IntroDocWind.h"
#include "MemoryEstimate.h"
#include "TarnwickWind.h"
#include "Platform.h"
#include "Window.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "foundation/Confirmer.h"
#include "foundation/Error.h"
#include "foundation/InternalException.h"
#include "sources/IntroDocSource.h"
#include "sources/MessageFileSource.h"
#include "sources/RecoveryFolder.h"
#include "sources/XMLFileSource.h"
#include "system/AvailableMemory.h"
#include "system/Preferences.h"
#include "system/System.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

constexpr const char* refusedType = "Can't open file of that type.";

bool StartsWith(const std::string& text, const char* prefix)
{
	return text.compare(0, strlen(prefix), prefix) == 0;
}

// The name's own file of "Prototype Documents/": a name that could reach
// anything else (through "/", ".", "..") is refused.
std::string PrototypePath(String name)
{
	std::string file(name.data(), name.length());
	if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
	    file.find('\0') != std::string::npos)
		throw InternalException("A new document can only be made from a file of the \"Prototype Documents\" folder.");
	String folder = System::AppDirectory();
	return std::string(folder.data(), folder.length()) + "Prototype Documents/" + file;
}

// Why a file named to the program cannot be opened, or empty when it can.
std::string CannotOpen(const std::string& path)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return "\"" + path + "\" can't be opened: " + strerror(errno) + ".";
	if (!S_ISREG(info.st_mode))
		return "\"" + path + "\" can't be opened: it is not a file.";
	// A file that may only be read still opens: its window says it is
	// read-only and refuses to save over it.
	int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (file < 0)
		return "\"" + path + "\" can't be read: " + strerror(errno) + ".";
	close(file);
	return std::string();
}

// Whether to go on with a file that may need more memory than there is:
// opened blindly, it could take the machine down before anything shows.
bool MayOpenForItsSize(const std::string& path)
{
	uint64_t size = 0;
	uint64_t estimate = MemoryEstimate::ForFile(path, &size);
	if (!MemoryEstimate::PassesLimit(estimate, AvailableMemory::Bytes()))
		return true;
	size_t slash = path.rfind('/');
	std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	std::string question = MemoryEstimate::TooLargeQuestion(name, size, estimate);
	return Confirmer::Confirm(question.c_str(), "Cancel", "Open") == 1;
}

}  // namespace

TarnwickApp::TarnwickApp() : Application(appSignature), autosaver(std::make_unique<Autosaver>())
{
	System::SetApplication(this);
	// The language words are checked in where a document names none.
	String language = Prefs()->GetStringPref("spelling-language");
	Spelling::SetPreferredLanguage(std::string(string_slice(language).begin(), language.length()));
}

TarnwickApp::~TarnwickApp()
{
	// The last window reports its closing before it has quite gone.
	Window::WaitForNoWindows(std::chrono::seconds(10));
	System::SetApplication(nullptr);
	Preferences::DeletePreferences();
	// The copies of the windows that went are removed before it ends.
	autosaver.reset();
	RecoveryFolder::Release();
}

void TarnwickApp::RefsReceived(BMessage* message)
{
	std::vector<std::string> paths;
	std::string path;
	for (int i = 0; message->FindString("refs", &path, i); ++i)
		paths.push_back(path);
	OpenPaths(paths, false);
}

bool TarnwickApp::OpenPaths(const std::vector<std::string>& paths, bool bringForwardOpen)
{
	bool any = false;
	for (auto ref = paths.rbegin(); ref != paths.rend(); ++ref) {
		std::string problem = CannotOpen(*ref);
		if (!problem.empty()) {
			Error::ShowError(problem.c_str());
			continue;
		}
		if (bringForwardOpen && BringForward(*ref)) {
			any = true;
			continue;
		}
		try {
			if (OpenFile(*ref))
				any = true;
			else
				declined = true;
		}
		catch (const DisplayableException& error) {
			error.Display();
		}
		catch (const InvalidXMLException& error) {
			Error::ShowError(error.ForFile(string_slice(ref->c_str())).c_str());
		}
		catch (const NotXMLException& error) {
			Error::ShowError(error.ForFile(string_slice(ref->c_str())).c_str());
		}
	}
	return any;
}

bool TarnwickApp::BringForward(const std::string& path)
{
	char resolved[PATH_MAX];
	if (!realpath(path.c_str(), resolved))
		return false;
	Lock();
	bool shown = false;
	for (TarnwickWind* window : windows) {
		if (window->OpenedFile() == resolved) {
			window->Activate();
			shown = true;
			break;
		}
	}
	Unlock();
	return shown;
}

TarnwickWind* TarnwickApp::OpenFile(const std::string& path)
{
	String type = System::GetFileMimeType(string_slice(path.c_str()));
	std::string mime(type.data(), type.length());
	bool message = mime == "text/x-email" || mime == "text/x-news" || mime == "message/news";
	if (!message && !StartsWith(mime, "text/"))
		throw InternalException(refusedType);
	if (!MayOpenForItsSize(path))
		return nullptr;
	if (message)
		return new TarnwickWind(new MessageFileSource(string_slice(path.c_str()), false));
	auto* source = new XMLFileSource(string_slice(path.c_str()), false);
	// Taken before the window owns the source and its thread may close it.
	std::string note = source->RepairNote();
	auto* window = new TarnwickWind(source);
	if (!note.empty())
		Error::ShowError(note.c_str());
	return window;
}

void TarnwickApp::OpenLinkedDocument(const std::string& path, const std::string& fragment, bool hasFragment)
{
	BMessage show(TarnwickWind::showLinkTarget);
	if (hasFragment)
		show.AddString("fragment", fragment);
	Lock();
	bool shown = false;
	for (TarnwickWind* window : windows) {
		if (window->OpenedFile() == path) {
			shown = Window::PostIfOpen(window, show);
			break;
		}
	}
	Unlock();
	if (shown)
		return;
	std::string problem = CannotOpen(path);
	if (!problem.empty()) {
		Error::ShowError(problem.c_str());
		return;
	}
	TarnwickWind* window = OpenFile(path);
	// It is shown and runs on its own thread now: the place is its to find.
	if (window && hasFragment)
		Window::PostIfOpen(window, show);
}

void TarnwickApp::OfferRecoveryCopies()
{
	RecoveryFolder::Claim();
	for (const RecoveryFolder::Copy& copy : RecoveryFolder::Orphaned()) {
		std::string question =
			"\u201c" + copy.title + "\u201d had unsaved changes when Tarnwick last ended. Recover them?";
		// The first button is what Escape picks: it keeps the work.
		if (Confirmer::Confirm(question.c_str(), "Recover", "Discard") == 1) {
			RecoveryFolder::Remove(copy.stem);
			continue;
		}
		try {
			std::string stem = RecoveryFolder::TakeOver(copy);
			auto* source = new XMLFileSource(string_slice(RecoveryFolder::XMLPath(stem).c_str()), true);
			if (!copy.original.empty())
				source->AdoptFile(copy.original);
			new TarnwickWind(source, stem);
		}
		catch (const DisplayableException& error) {
			error.Display();
		}
		catch (const InvalidXMLException& error) {
			Error::ShowError(error.ForFile(string_slice(copy.title.c_str())).c_str());
		}
		catch (const NotXMLException& error) {
			Error::ShowError(error.ForFile(string_slice(copy.title.c_str())).c_str());
		}
	}
}

void TarnwickApp::ReadyToRun()
{
	OfferRecoveryCopies();
	if (HasWindows())
		return;
	// The user chose not to open what was named: nothing else opens instead.
	if (declined) {
		Quit();
		return;
	}
	try {
		NewFile();
	}
	catch (const DisplayableException& error) {
		error.Display();
	}
	catch (const InvalidXMLException& error) {
		error.Display();
	}
	// With no window at all there would be nothing to quit from.
	if (!HasWindows())
		Quit();
}

void TarnwickApp::NewFile()
{
	// The window is made without the application's lock: a window takes
	// its own lock first and the application's inside it (a click on an
	// intro entry asks the application for a document), so holding ours
	// around its making would take the two the other way round. The
	// window names itself the intro window once it is shown.
	Lock();
	IntroDocWind* shown = introWindow;
	if (shown)
		shown->Activate();
	Unlock();
	if (shown)
		return;
	std::vector<std::string> recent = Platform::Current().RecentFiles(IntroDocSource::mostRecent);
	Lock();
	introRecent = recent;
	Unlock();
	new IntroDocWind(new IntroDocSource(recent));
}

IntroDocWind* TarnwickApp::GetIntroWindow()
{
	Lock();
	IntroDocWind* window = introWindow;
	Unlock();
	return window;
}

void TarnwickApp::CloseIntroWindow()
{
	Lock();
	if (introWindow)
		Window::PostIfOpen(introWindow, BMessage(SystemMessage::quitRequested));
	Unlock();
}

bool TarnwickApp::HasWindows()
{
	Lock();
	bool any = !windows.empty();
	Unlock();
	return any;
}

void TarnwickApp::WindowOpening(TarnwickWind* window)
{
	Lock();
	windows.insert(window);
	if (auto* intro = dynamic_cast<IntroDocWind*>(window))
		introWindow = intro;
	Unlock();
}

bool TarnwickApp::IsLastWindow(TarnwickWind* window)
{
	Lock();
	bool last = windows.size() == 1 && windows.count(window) == 1;
	Unlock();
	return last;
}

void TarnwickApp::WindowClosing(TarnwickWind* window)
{
	Lock();
	if (window == introWindow)
		introWindow = nullptr;
	if (windows.erase(window) && windows.empty())
		Quit();
	Unlock();
}

String TarnwickApp::FunctionCall(String function, String args, StyleScriptable* context)
{
	// Asked by a window's menu, with the command's text as it stands.
	if (function == "actionAllowed") {
		String action = args.trim();
		return action.startsWith("NewDocument(") || action.startsWith("NewMessage(") ||
		               action.startsWith("OpenRecent(") || action == "OpenDocuments()"
		           ? String("true")
		           : String();
	}
	if (function == "NewDocument") {
		String name = (context ? context->Eval(args) : args).trim();
		std::string path = PrototypePath(name);
		new TarnwickWind(new XMLFileSource(string_slice(path.c_str()), true));
		CloseIntroWindow();
		return String();
	}
	if (function == "OpenRecent") {
		// Only a path the program listed itself: the number picks it.
		long number = atol((context ? context->Eval(args) : args).trim().c_str());
		Lock();
		std::string path = number >= 1 && (size_t) number <= introRecent.size() ? introRecent[(size_t) number - 1] : "";
		Unlock();
		if (!path.empty() && OpenPaths({path}, true))
			CloseIntroWindow();
		return String();
	}
	if (function == "OpenDocuments") {
		FileChoice choice;
		choice.kind = FileChoice::Open;
		if (OpenPaths(Platform::Current().ChooseFiles(choice), true))
			CloseIntroWindow();
		return String();
	}
	if (function == "NewMessage") {
		// The name as written, not evaluated.
		std::string path = PrototypePath(args.trim());
		new TarnwickWind(new MessageFileSource(string_slice(path.c_str()), true));
		CloseIntroWindow();
		return String();
	}
	return StyleScriptable::FunctionCall(function, args, context);
}
