/*
 * Runs the application with its GTK windows on the test's own thread while a driver function on a
 * second thread sends input through shell commands and checks the outcome. DesktopView logs what
 * reaches it on the window's thread, and the driver polls that log until the expected count is
 * there, then compares the entries. RunWith ties this together: it installs the GTK platform and
 * its alerts, runs DriverApp until the driver has returned and the windows are closed, and then
 * puts the previous platform back. State shared between the threads is atomic or guarded by the
 * view's mutex.
 */
#include "Xvfb.h"
#include "app/Application.h"
#include "app/Keys.h"
#include "app/MessageCode.h"
#include "app/NativeView.h"
#include "app/View.h"
#include "app/Window.h"
#include "foundation/Confirmer.h"
#include "platform/GtkPlatform.h"
#include "platform/GtkWindowPeer.h"
#include "system/System.h"
#include "tests/support/Polling.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/UserFolders.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The real window on a private X server, driven by xdotool and xclip as a
// user and another program would.

namespace {

using namespace std::chrono_literals;

// Posted by the driver: askCode makes the window's thread open an alert and wait in it, tickCode
// starts a chain of repaints.
constexpr uint32_t askCode = MessageCode("Ask?");
constexpr uint32_t tickCode = MessageCode("Tick");

// One entry of the log. The kind is MouseDown, Track, Released or KeyDown; bytes are set for keys
// alone, and Track and Released leave clicks and modifiers at 0.
struct Event {
	std::string kind;
	std::string bytes;
	int x = 0, y = 0, clicks = 0, modifiers = 0;
};

class DesktopView final : public View {
public:
	using View::View;

	void Draw(Rectangle update) override
	{
		// The cast wraps, so after 36 ticks (252) the 37th gives 259 - 256 = 3. Two successive
		// ticks never share a red value.
		SetHighColor(rgb_color{(uint8_t) (ticks * 7), 80, 160, 255});
		FillRect(update);
	}
	void MouseDown(int x, int y) override
	{
		Record({"MouseDown", "", x, y, CurClicks(), CurModifiers()});
		if (!track)
			return;
		// A tracking loop as the directors run it: poll, and pause when
		// nothing changed.
		BPoint last(-1, -1);
		// The start value of -1, -1 makes the first pass log the place of the press even when the
		// pointer rests. Moves that fall between two polls are not seen, which is why the driver
		// sleeps after each move.
		while (GetMouseButtons() != 0) {
			BPoint now = GetMousePoint();
			if (now != last)
				Record({"Track", "", (int) now.x, (int) now.y, 0, 0});
			else
				MouseTrackingPause();
			last = now;
		}
		// This is the last point polled while the button was down, not a fresh reading at the
		// release.
		Record({"Released", "", (int) last.x, (int) last.y, 0, 0});
	}
	void KeyDown(string_slice key) override
	{
		Record({"KeyDown", std::string(key.begin(), key.length()), 0, 0, CurClicks(), CurModifiers()});
	}
	void MessageReceived(Message* message) override
	{
		// Confirm returns only when the alert is answered, so this window's thread handles no
		// further message of its own until then.
		if (message->What() == askCode)
			answer = Confirmer::Confirm("\"Notes has unsaved changes.  Close it anyway?", "Cancel", "Don\u2019t Save",
			                            "Save");
		if (message->What() == tickCode && ticking) {
			// Keeps repainting itself through its own queue.
			++ticks;
			Draw(Bounds());
			Sync();
			std::this_thread::sleep_for(20ms);
			// Posting a new message instead of looping lets other messages, such as the request to
			// quit, have their turn between ticks. Once ticking is false nothing is posted again
			// and the chain ends.
			Message again(tickCode);
			SendMessage(&again);
		}
	}

	// Hands out a copy, so the caller can walk through it while the window's thread goes on
	// recording.
	std::vector<Event> Events()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return events;
	}
	// Events() takes the mutex itself. It is not recursive, so this must not be called with the
	// mutex held.
	size_t CountOf(const std::string& kind)
	{
		size_t count = 0;
		for (const Event& e : Events())
			count += e.kind == kind;
		return count;
	}

	// The index of the button chosen in the alert; -1 means no answer yet.
	std::atomic<int> answer{-1};
	std::atomic<bool> track{false};
	std::atomic<int> ticks{0};
	std::atomic<bool> ticking{true};

private:
	void Record(const Event& event)
	{
		std::lock_guard<std::mutex> guard(mutex);
		events.push_back(event);
	}
	std::mutex mutex;
	std::vector<Event> events;
};

// Like the document window: command keys other than close and quit reach
// the view.
class DesktopWindow : public Window {
public:
	DesktopWindow(const std::string& title, float left) : Window(Rectangle(left, 40.0f, left + 299, 239.0f), title)
	{
		auto native = new NativeView(Bounds(), "TarnwickView", NativeView::followAllSides,
		                             NativeView::willDraw | NativeView::frameEvents);
		AddChild(native);
		view = new DesktopView(native);
	}
	~DesktopWindow() override { delete view; }

	void DispatchMessage(BMessage* message) override
	{
		std::string bytes;
		// A command key goes straight to the view, and the message still goes on to Window
		// afterwards. The key test compares the exact number of key-downs, so a ctrl+z delivered
		// twice would fail it. The bytes are compared only after FindString has filled them.
		if (message->what == SystemMessage::keyDown && (message->Int32Or("modifiers", 0) & Keys::commandModifier) &&
		    message->FindString("bytes", &bytes) && bytes != "q" && bytes != "Q" && bytes != "w" && bytes != "W")
			FindView("TarnwickView")->KeyDown(bytes.data(), (int) bytes.size());
		Window::DispatchMessage(message);
	}

	// The cast is unchecked and holds because RunWith installs a GtkPlatform before any window is
	// made.
	int Paints() { return static_cast<GtkWindowPeer&>(Peer()).PaintCount(); }

	DesktopView* view;
};

// Starts the driver once the application is ready and shuts everything down after it. Whoever runs
// it must join the thread before the object goes, since destroying a joinable std::thread ends the
// process.
class DriverApp : public Application {
public:
	explicit DriverApp(std::function<void()> driver)
		: Application("application/x-vnd.Brannock.TarnwickII"), driver(std::move(driver))
	{
	}
	void ReadyToRun() override
	{
		thread = std::thread([this] {
			driver();
			// Reached also when an ASSERT fails in the driver, as that merely returns from the
			// driver function. Window pointers held by the driver therefore stay usable until it
			// returns, unless a window is closed earlier.
			for (Window* window : Window::AllWindows())
				Window::PostIfOpen(window, BMessage(SystemMessage::quitRequested));
			Window::WaitForNoWindows(5s);
			Quit();
		});
	}
	std::function<void()> driver;
	std::thread thread;
};

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
	return PollUntil(condition, limit, 10ms);
}

std::string WindowId(const std::string& title)
{
	return FindShownWindow(title, std::chrono::seconds(10));
}

class Desktop : public ::testing::Test {
protected:
	Desktop()
	{
		// The settings must be in place before the display is opened. They keep GTK on X11 even in
		// a Wayland session, without the accessibility bridge, stored settings or an outside input
		// method.
		folders.Set("DBUS_SESSION_BUS_ADDRESS", "");
		folders.Set("GDK_BACKEND", "x11");
		folders.Set("NO_AT_BRIDGE", "1");
		folders.Set("GSETTINGS_BACKEND", "memory");
		folders.Set("GTK_IM_MODULE", "gtk-im-context-simple");
	}

	// Runs the application with the driver on a thread of its own.
	void RunWith(std::function<void()> driver)
	{
		// The skip leaves only RunWith, not the test that called it, so the tests call RunWith as
		// their last statement.
		if (!xvfb.Running())
			GTEST_SKIP() << "Xvfb could not be started";
		int argc = 1;
		char name[] = "tarnwick";
		char* args[] = {name, nullptr};
		// Opening the display may change the count and the pointer, so it gets a separate pointer
		// variable instead of the array.
		char** argv = args;
		ASSERT_TRUE(GtkPlatform::CanOpenDisplay(&argc, &argv));
		GtkPlatform platform;
		// The platform is a local object, so the previous pointers are kept and put back before it
		// goes out of scope. The application is declared after it and is thus destroyed first.
		Platform* previous = Platform::Install(&platform);
		AlertHandler* previousAlerts = AlertHandler::Install(&platform.Alerts());
		DriverApp app(std::move(driver));
		app.Run(argc, argv);
		// Run can return while the thread is still inside its final Quit call.
		app.thread.join();
		AlertHandler::Install(previousAlerts);
		Platform::Install(previous);
	}

	UserFolders folders;
	Xvfb xvfb;
};

// Everything is drawn with cairo: opening the display must not load
// OpenGL, which costs a start-up a good part of its time and memory.
TEST_F(Desktop, OpeningTheDisplayLoadsNoOpenGL)
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	unsetenv("GDK_GL");
	int argc = 1;
	char name[] = "tarnwick";
	char* args[] = {name, nullptr};
	char** argv = args;
	ASSERT_TRUE(GtkPlatform::CanOpenDisplay(&argc, &argv));
	// This lists what is mapped into the test's own process, so a library that an earlier test in
	// the same process left loaded would count as well.
	std::ifstream maps("/proc/self/maps");
	std::string line;
	int libraries = 0;
	while (std::getline(maps, line)) {
		// Counts mappings, not distinct libraries. It only has to be above zero, or the two checks
		// below would pass on an empty list.
		libraries += line.find(".so") != std::string::npos;
		EXPECT_EQ(line.find("libGL"), std::string::npos) << line;
		EXPECT_EQ(line.find("_dri.so"), std::string::npos) << line;
	}
	EXPECT_GT(libraries, 0) << "the process's libraries could not be read";
}

TEST_F(Desktop, KeysMouseAndAModalAlertReachTheWindowThread)
{
	RunWith([] {
		auto window = new DesktopWindow("Tarnwick E2E", 20);
		window->view->ticking = false;
		window->Show();
		std::string id = WindowId("Tarnwick E2E – Tarnwick");
		ASSERT_FALSE(id.empty());
		// The type and key commands below name no window and go to whichever has the focus.
		RunCommand("xdotool windowfocus --sync " + id);

		RunCommand("xdotool type --delay 30 ab");
		RunCommand("xdotool key --delay 30 eacute shift+a Return BackSpace Left Right Up Down Prior Next "
		           "ctrl+z ctrl+Left");
		// Fourteen entries for the fourteen keys sent. Control arrives as the command modifier
		// with a letter but as the option modifier with an arrow.
		struct Expected {
			std::string bytes;
			int modifiers;
		} expected[] = {
			{"a", 0},
			{"b", 0},
			{"\u00e9", 0},
			{"A", Keys::shiftModifier},
			{"\n", 0},
			{"\x08", 0},
			{std::string(Keys::LeftArrowKey.begin(), 1), 0},
			{std::string(Keys::RightArrowKey.begin(), 1), 0},
			{std::string(Keys::UpArrowKey.begin(), 1), 0},
			{std::string(Keys::DownArrowKey.begin(), 1), 0},
			{std::string(Keys::PageUpKey.begin(), 1), 0},
			{std::string(Keys::PageDownKey.begin(), 1), 0},
			{"z", Keys::commandModifier},
			{std::string(Keys::LeftArrowKey.begin(), 1), Keys::optionModifier},
		};
		size_t count = sizeof(expected) / sizeof(expected[0]);
		EXPECT_TRUE(WaitFor([&] { return window->view->CountOf("KeyDown") >= count; }));
		std::vector<Event> keys;
		for (const Event& e : window->view->Events())
			if (e.kind == "KeyDown")
				keys.push_back(e);
		ASSERT_EQ(keys.size(), count);
		for (size_t i = 0; i < count; ++i) {
			EXPECT_EQ(keys[i].bytes, expected[i].bytes) << "key " << i;
			EXPECT_EQ(keys[i].modifiers, expected[i].modifiers) << "key " << i;
		}

		RunCommand("xdotool mousemove --window " + id + " 30 40 click 1");
		EXPECT_TRUE(WaitFor([&] { return window->view->CountOf("MouseDown") >= 1; }));
		// The pause makes the next press start a new count, so the three presses read 1, 1, 2.
		std::this_thread::sleep_for(700ms);  // longer than a double click
		RunCommand("xdotool click --repeat 2 --delay 80 1");
		EXPECT_TRUE(WaitFor([&] { return window->view->CountOf("MouseDown") >= 3; }));
		std::vector<Event> clicks;
		for (const Event& e : window->view->Events())
			if (e.kind == "MouseDown")
				clicks.push_back(e);
		ASSERT_EQ(clicks.size(), 3u);
		EXPECT_EQ(clicks[0].x, 30);
		EXPECT_EQ(clicks[0].y, 40);
		EXPECT_EQ(clicks[0].clicks, 1);
		EXPECT_EQ(clicks[1].clicks, 1);
		EXPECT_EQ(clicks[2].clicks, 2);
		// A key-down keeps the click count of the last press.
		RunCommand("xdotool key x");
		EXPECT_TRUE(WaitFor([&] { return window->view->CountOf("KeyDown") > count; }));
		EXPECT_EQ(window->view->Events().back().clicks, 2);

		// While the button is held the window's thread follows the pointer,
		// even outside the window, and sees the release.
		window->view->track = true;
		RunCommand("xdotool mousemove --window " + id + " 50 50 mousedown 1 sleep 0.2 mousemove --window " + id +
		           " 120 90 sleep 0.2 mousemove --window " + id + " 320 95 sleep 0.2 mouseup 1");
		EXPECT_TRUE(WaitFor([&] { return window->view->CountOf("Released") == 1; }));
		window->view->track = false;
		std::vector<Event> tracked = window->view->Events();
		auto at = [&](int x, int y) {
			for (const Event& e : tracked)
				if (e.kind == "Track" && e.x == x && e.y == y)
					return true;
			return false;
		};
		EXPECT_TRUE(at(50, 50));
		EXPECT_TRUE(at(120, 90));
		EXPECT_TRUE(at(320, 95));  // beyond the right edge
		EXPECT_EQ(tracked.back().kind, "Released");

		// Sync returns once the drawing is on the screen.
		window->Lock();
		int before = window->Paints();
		window->view->SetHighColor(rgb_color{0, 200, 0, 255});
		window->view->FillRect(Rectangle(0, 0, 20, 20));
		window->view->Sync();
		EXPECT_GT(window->Paints(), before);
		window->Unlock();

		// A second window keeps repainting while the first one's thread
		// waits for the alert.
		auto other = new DesktopWindow("Tarnwick Repaint", 400);
		other->Show();
		Message tick(tickCode);
		other->view->SendMessage(&tick);
		window->PostMessage(askCode);
		std::string dialog = WindowId("Tarnwick");
		ASSERT_FALSE(dialog.empty());
		// With 20 ms of sleep per tick, 500 ms allow at most about 25 ticks; asking for more than
		// 5 leaves room for a slow machine.
		int ticks = other->view->ticks, paints = other->Paints();
		std::this_thread::sleep_for(500ms);
		EXPECT_GT(other->view->ticks, ticks + 5);
		EXPECT_GT(other->Paints(), paints + 5);
		EXPECT_EQ(window->view->answer, -1);  // still waiting
		RunCommand("xdotool windowfocus --sync " + dialog + " key d");
		EXPECT_TRUE(WaitFor([&] { return window->view->answer != -1; }));
		EXPECT_EQ(window->view->answer, 1);  // "Don't Save", by its first letter

		window->PostMessage(askCode);
		dialog = WindowId("Tarnwick");
		ASSERT_FALSE(dialog.empty());
		// Clears the 1 left by the first alert, which would end the wait below at once. It happens
		// before Escape is sent, so it cannot overwrite the new answer.
		window->view->answer = -1;
		RunCommand("xdotool windowfocus --sync " + dialog + " key Escape");
		EXPECT_TRUE(WaitFor([&] { return window->view->answer != -1; }));
		EXPECT_EQ(window->view->answer, 0);
		other->view->ticking = false;
	});
}

TEST_F(Desktop, ClipboardTalksToAnotherXClient)
{
	if (RunCommand("command -v xclip").empty())
		GTEST_SKIP() << "xclip is not installed";
	RunWith([] {
		System::CopyToClipboard("<p>a &amp; b</p>", "a & b \u00e9");
		// The owner of an X selection has to serve each request itself, so this works only while
		// the application's loop runs on the other thread. The timeout keeps a missing reply from
		// blocking the driver.
		EXPECT_EQ(RunCommand("timeout 5 xclip -selection clipboard -o -t text/xml"), "<p>a &amp; b</p>");
		EXPECT_EQ(RunCommand("timeout 5 xclip -selection clipboard -o -t text/plain"), "a & b \u00e9");
		EXPECT_EQ(RunCommand("timeout 5 xclip -selection clipboard -o -t UTF8_STRING"), "a & b \u00e9");
		std::string targets = RunCommand("timeout 5 xclip -selection clipboard -o -t TARGETS");
		EXPECT_NE(targets.find("text/xml"), std::string::npos) << targets;
		// The plain text under every usual text target, for every program.
		for (const char* target : {"text/plain;charset=utf-8", "STRING", "TEXT"})
			EXPECT_NE(targets.find(target), std::string::npos) << target << " in " << targets;
		EXPECT_EQ(RunCommand("timeout 5 xclip -selection clipboard -o -t 'text/plain;charset=utf-8'"), "a & b \u00e9");
		// The program reads its own XML back.
		EXPECT_EQ(Str(System::GetClipboardXML()), "<p>a &amp; b</p>");

		// xclip keeps the selection until it has served one request.
		RunCommand("printf 'from xclip \\303\\251' | xclip -selection clipboard -i -loops 1 >/dev/null 2>&1 &");
		EXPECT_TRUE(WaitFor([] {
			return RunCommand("timeout 2 xclip -selection clipboard -o -t TARGETS").find("text/xml") ==
			       std::string::npos;
		}));
		// That check was xclip's one request; offer the text again.
		RunCommand("printf 'from xclip \\303\\251' | xclip -selection clipboard -i -loops 1 >/dev/null 2>&1 &");
		// A fixed pause, because polling the clipboard would use up the single request xclip
		// serves. The octal 303 251 in the command are the two UTF-8 bytes of é.
		std::this_thread::sleep_for(300ms);
		EXPECT_EQ(Str(System::GetClipboardText()), "from xclip \u00e9");

		// Another program's XML is read as XML.
		RunCommand(
			"printf '<b>bold</b> \\303\\251' | xclip -selection clipboard -t text/xml -i -loops 1 >/dev/null 2>&1 &");
		std::this_thread::sleep_for(300ms);
		EXPECT_EQ(Str(System::GetClipboardXML()), "<b>bold</b> \u00e9");
	});
}

}  // namespace
