#pragma once

#include "PlatformFixture.h"
#include "Polling.h"
#include "ReadText.h"
#include "TempFolder.h"
#include "UserFolders.h"
#include "app/Keys.h"
#include "app/TarnwickApp.h"
#include "app/TarnwickWind.h"
#include "app/WindowDirector.h"
#include "platform/HeadlessPlatform.h"
#include "sources/DocumentSource.h"
#include "system/System.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The program as the desktop starts it, on the headless window system: the
// application's loop runs on a thread of its own and the test plays the
// user. Its data comes from the source tree; HOME and the XDG folders are
// temporary.
//   Start({files.File("a.xml")});
//   TarnwickWind* window = WindowTitled("a.xml");
//   Type(window, "text");
class AppFixture : public HeadlessTest {
protected:
	AppFixture()
	{
		if (const char* sourceDir = getenv("TARNWICK_SOURCE_DIR"))
			folders.Set("TARNWICK_APP_DIRECTORY", sourceDir);
	}
	~AppFixture() override
	{
		// Whatever a failed test left open goes without questions.
		for (int i = 0; i < 10; i++)
			platform.Alerts().Answer(1);
		for (Window* window : Window::AllWindows())
			Window::PostIfOpen(window, BMessage(SystemMessage::quitRequested));
		if (running.valid())
			running.wait_for(std::chrono::seconds(10));
		app.reset();
	}

	// Polls until done answers true; false when the limit passed first.
	static bool WaitFor(const std::function<bool()>& done,
	                    std::chrono::milliseconds limit = std::chrono::milliseconds(15000))
	{
		return PollUntil(done, limit, std::chrono::milliseconds(5));
	}
	static bool WaitForIdle()
	{
		return WaitFor([] { return Window::AllIdle(); });
	}
	static std::vector<TarnwickWind*> DocumentWindows()
	{
		std::vector<TarnwickWind*> windows;
		for (Window* window : Window::AllWindows()) {
			if (auto* document = dynamic_cast<TarnwickWind*>(window))
				windows.push_back(document);
		}
		return windows;
	}

	// Runs the application with the files as its arguments.
	void Start(const std::vector<std::string>& files)
	{
		arguments = {"tarnwick"};
		arguments.insert(arguments.end(), files.begin(), files.end());
		app = std::make_unique<TarnwickApp>();
		running = std::async(std::launch::async, [this] {
			std::vector<char*> argv;
			for (std::string& argument : arguments)
				argv.push_back(argument.data());
			argv.push_back(nullptr);
			return app->Run((int) arguments.size(), argv.data());
		});
	}
	// Writes a document among the test's files, of the MIME type given
	// (none: the program goes by its contents), and starts the program
	// with it and the others; answers its window once it is shown.
	TarnwickWind* OpenFile(const std::string& name, const std::string& text, const std::string& mimeType = "",
	                       const std::vector<std::string>& others = {})
	{
		files.Write(name, text);
		if (!mimeType.empty())
			System::SetFileMimeType(string_slice(files.File(name).c_str()), string_slice(mimeType.c_str()));
		std::vector<std::string> opened = {files.File(name)};
		opened.insert(opened.end(), others.begin(), others.end());
		Start(opened);
		return WindowTitled(name);
	}
	// So many windows are open, each built whole and shown.
	bool Settled(size_t windows)
	{
		return WaitFor([&] {
			std::vector<TarnwickWind*> open = DocumentWindows();
			for (TarnwickWind* window : open) {
				if (!HeadlessPlatform::PeerOf(window).IsShown())
					return false;
			}
			return open.size() == windows;
		});
	}
	bool Quits() { return running.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }
	static std::vector<std::string> Titles()
	{
		std::vector<std::string> titles;
		for (TarnwickWind* window : DocumentWindows())
			titles.push_back(window->Title());
		return titles;
	}
	static bool IsOpen(const std::string& title)
	{
		for (TarnwickWind* window : DocumentWindows()) {
			if (window->Title() == title)
				return true;
		}
		return false;
	}
	// The window of that title, once it is shown and idle; null when none
	// comes.
	static TarnwickWind* WindowTitled(const std::string& title)
	{
		TarnwickWind* found = nullptr;
		WaitFor([&] {
			for (TarnwickWind* window : DocumentWindows()) {
				if (window->Title() == title && HeadlessPlatform::PeerOf(window).IsShown()) {
					found = window;
					return Window::AllIdle();
				}
			}
			return false;
		});
		return found;
	}
	std::vector<std::string> AlertTexts()
	{
		std::vector<std::string> texts;
		for (const AlertRequest& alert : platform.Alerts().Alerts())
			texts.push_back(alert.text);
		return texts;
	}

	// Input as the user gives it, each waited out until every window is
	// idle again.
	static void Type(Window* window, const std::string& text)
	{
		HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
		for (size_t i = 0; i < text.size();) {
			size_t length = 1;
			while (i + length < text.size() && ((unsigned char) text[i + length] & 0xC0) == 0x80)
				++length;
			peer.InjectKey(text.substr(i, length), 0);
			i += length;
		}
		WaitForIdle();
	}
	static void Key(Window* window, const std::string& key, int modifiers)
	{
		HeadlessPlatform::PeerOf(window).InjectKey(key, modifiers);
		WaitForIdle();
	}
	static void Click(Window* window, BPoint where)
	{
		HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
		peer.InjectMouseMoved(where);
		peer.InjectMouseDown(where, Keys::primaryButton, 1, 0);
		peer.InjectMouseUp(where);
		WaitForIdle();
	}
	// Runs a command of the window's menu, on the window's lock as the
	// menu does.
	static void Command(TarnwickWind* window, const char* expression)
	{
		window->Lock();
		window->GetDirector()->Eval(string_slice(expression));
		window->Unlock();
		WaitForIdle();
	}

	UserFolders folders;
	TempFolder files;
	std::vector<std::string> arguments;
	std::unique_ptr<TarnwickApp> app;
	std::future<int> running;
};
