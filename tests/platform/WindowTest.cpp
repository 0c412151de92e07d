/*
 * Tests windows on the headless platform by injecting input through a window's peer, or posting
 * messages, and then reading what its view recorded. The hooks run on the window's thread while
 * the test runs on another, so a test waits for idleness or a condition before it looks at
 * results. Windows refuse to close until a test allows it, and the fixture closes those that are
 * left at the end. The later tests check the idle state, peer serials and poll counts that such
 * waiting depends on.
 */
#include "HeadlessFixture.h"
#include "app/Keys.h"
#include "app/MessageCode.h"
#include "app/NativeView.h"
#include "app/View.h"
#include "app/Window.h"
#include "foundation/Confirmer.h"
#include "foundation/Error.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records what reaches each hook, with the state the hook saw.
class RecordingView final : public View {
public:
	using View::View;

	void Draw(Rectangle update) override
	{
		// Width and Height are last minus first coordinate, so a view of 100 by 50 pixels records
		// "Draw 99x49".
		Record("Draw " + std::to_string((int) update.Width()) + "x" + std::to_string((int) update.Height()));
		SetHighColor(rgb_color{0, 0, 255, 255});
		FillRect(update);
	}
	void MouseDown(int x, int y) override
	{
		Record("MouseDown " + std::to_string(x) + "," + std::to_string(y) + " clicks " + std::to_string(CurClicks()) +
		       " mods " + std::to_string(CurModifiers()));
		// The handler stays in this loop until the button reads as up, so the window cannot become
		// idle before the release.
		if (trackUntilRelease) {
			while (GetMouseButtons() != 0)
				MouseTrackingPause();
			Record("released");
		}
	}
	void KeyDown(string_slice key) override
	{
		Record("KeyDown " + std::string(key.begin(), key.length()) + " mods " + std::to_string(CurModifiers()) +
		       " clicks " + std::to_string(CurClicks()));
	}
	void MouseMoved(int transit) override { Record("MouseMoved"); }
	void FrameResized(int width, int height) override
	{
		Record("FrameResized " + std::to_string(width) + "x" + std::to_string(height));
	}
	void MessageReceived(Message* message) override
	{
		Record(message->What() == MessageCode("Scr+") ? "Scr+" : "other");
		if (message->What() == MessageCode("Ask?"))
			answer = Confirmer::Confirm("Close?", "Cancel", "Don\u2019t Save", "Save");
	}

	// Returns a copy taken under the mutex, since the window's thread may append while the test
	// reads.
	std::vector<std::string> Events()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return events;
	}

	// Set by a test before it injects the press that should be tracked.
	bool trackUntilRelease = false;
	// -1 until an alert has been answered, which keeps "not asked" apart from button 0.
	std::atomic<int> answer{-1};

private:
	void Record(const std::string& event)
	{
		std::lock_guard<std::mutex> guard(mutex);
		events.push_back(event);
	}
	std::mutex mutex;
	std::vector<std::string> events;
};

class TestWindow : public Window {
public:
	// The inclusive edges give 100 by 50 pixels: 139 - 40 = 99 and 109 - 60 = 49.
	TestWindow() : Window(Rectangle(40, 60, 139, 109), "Test")
	{
		auto native = new NativeView(Bounds(), "TarnwickView", NativeView::followAllSides,
		                             NativeView::willDraw | NativeView::frameEvents);
		AddChild(native);
		view = new RecordingView(native);
	}
	~TestWindow() override { delete view; }

	// Refuses by default, so a close request has no effect until the test sets allowQuit. The flag
	// is atomic because the test writes it while the window's thread reads it.
	bool QuitRequested() override { return allowQuit; }
	void FrameResized(float width, float height) override { resized = (int) width; }

	RecordingView* view;
	std::atomic<bool> allowQuit{false};
	std::atomic<int> resized{0};
};

class Windows : public HeadlessTest {
protected:
	// Runs before the base fixture is destroyed, so windows do not outlive it. The cast requires
	// that tests in this fixture open no other kind of window.
	~Windows() override
	{
		// Only this thread closes them now, so none goes away in between.
		for (Window* window : Window::AllWindows()) {
			static_cast<TestWindow*>(window)->allowQuit = true;
			window->PostQuitRequest();
		}
		EXPECT_TRUE(Window::WaitForNoWindows(5s));
	}

	// Returns when the first drawing is done, so the recorded events start with that Draw and a
	// test's own events follow from index 1. The window is not deleted by the caller; it goes away
	// when it quits.
	TestWindow* Open()
	{
		auto window = new TestWindow();
		window->Show();
		window->WaitUntilIdle();
		return window;
	}
};

TEST_F(Windows, ShowingDrawsTheWholeViewIntoTheFrontBuffer)
{
	TestWindow* window = Open();
	EXPECT_EQ(window->view->Events(), std::vector<std::string>{"Draw 99x49"});
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	EXPECT_TRUE(peer.IsShown());
	// The last pixel of the 100 by 50 buffer, so the blue fill has reached the far corner.
	EXPECT_EQ(peer.FrontBuffer().PixelAt(99, 49), (rgb_color{0, 0, 255, 255}));
	EXPECT_GE(peer.InvalidateCount(), 1);  // asked to reach the screen
	EXPECT_EQ(window->view->Bounds(), Rectangle(0, 0, 99, 49));
}

TEST_F(Windows, MouseDownStoresClicksAndModifiersAndKeysKeepTheClicks)
{
	TestWindow* window = Open();
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	// The fractions are cut off before the hook sees the point: 10.7, 20.2 arrives as 10,20.
	peer.InjectMouseDown(BPoint(10.7f, 20.2f), Keys::primaryButton, 2, Keys::shiftModifier);
	peer.InjectMouseUp(BPoint(10.7f, 20.2f));
	// A key brings its own modifiers but no click count, so the hook still sees the 2 of the press
	// before it.
	peer.InjectKey("\u00e9", Keys::optionModifier);
	peer.InjectMouseDown(BPoint(1, 1), Keys::primaryButton, 0, 0);  // no "clicks" field
	window->WaitUntilIdle();
	std::vector<std::string> events = window->view->Events();
	// The first Draw, two presses and one key; the view records nothing for the release.
	ASSERT_EQ(events.size(), 4u);
	EXPECT_EQ(events[1], "MouseDown 10,20 clicks 2 mods 1");
	EXPECT_EQ(events[2], "KeyDown \u00e9 mods 64 clicks 2");
	// A press without a count stores 0 and does not keep the earlier 2.
	EXPECT_EQ(events[3], "MouseDown 1,1 clicks 0 mods 0");
}

TEST_F(Windows, CommandKeysAreShortcutsAndCommandWAsksToClose)
{
	TestWindow* window = Open();
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	peer.InjectKey("z", Keys::commandModifier);
	peer.InjectKey(std::string(Keys::LeftArrowKey.begin(), 1), 0);
	window->WaitUntilIdle();
	std::vector<std::string> events = window->view->Events();
	// The first Draw and the arrow key: Command-Z never reached KeyDown.
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[1], "KeyDown \x1c mods 0 clicks 0");
	// Command-W goes through QuitRequested, so permission has to be given before the key is
	// injected.
	window->allowQuit = true;
	peer.InjectKey("w", Keys::commandModifier);
	EXPECT_TRUE(Window::WaitForNoWindows(5s));
}

TEST_F(Windows, PointerMotionIsCoalesced)
{
	TestWindow* window = Open();
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	window->Lock();  // the window's thread waits while the moves queue up
	for (int i = 0; i < 5; ++i)
		peer.InjectMouseMoved(BPoint((float) i, 3));
	window->Unlock();
	window->WaitUntilIdle();
	std::vector<std::string> events = window->view->Events();
	// The five queued moves reach the hook as one, and the point kept is that of the last, 4,3.
	EXPECT_EQ(std::count(events.begin(), events.end(), "MouseMoved"), 1);
	EXPECT_EQ(window->view->GetMousePoint(), BPoint(4, 3));
}

TEST_F(Windows, TrackingSeesAQueuedReleaseAsReleased)
{
	TestWindow* window = Open();
	window->view->trackUntilRelease = true;
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	peer.InjectMouseDown(BPoint(5, 5), Keys::primaryButton, 1, 0);
	peer.InjectMouseMoved(BPoint(6, 6));
	// All three events may be queued before the loop runs. The loop must find the release in the
	// queue itself, because the thread that would dispatch it is busy in MouseDown.
	peer.InjectMouseUp(BPoint(6, 6));
	window->WaitUntilIdle();
	std::vector<std::string> events = window->view->Events();
	// Draw, MouseDown and "released": the move consumed by the loop does not reach MouseMoved.
	ASSERT_EQ(events.size(), 3u);
	EXPECT_EQ(events[2], "released");  // the queued move and release were consumed
	EXPECT_EQ(window->CountQueued(), 0);
}

TEST_F(Windows, ResizeReachesWindowAndView)
{
	TestWindow* window = Open();
	HeadlessPlatform::PeerOf(window).InjectResize(199, 79);
	window->WaitUntilIdle();
	EXPECT_EQ(window->resized, 199);
	std::vector<std::string> events = window->view->Events();
	// The resize hook comes before the redraw, and one Draw covers the whole new area.
	ASSERT_EQ(events.size(), 3u);
	EXPECT_EQ(events[1], "FrameResized 199x79");
	EXPECT_EQ(events[2], "Draw 199x79");
	EXPECT_EQ(window->view->Width(), 199);
	// The new width 199 is a last coordinate, so the buffer is 200 pixels wide.
	EXPECT_EQ(HeadlessPlatform::PeerOf(window).FrontBuffer().PixelWidth(), 200);
}

TEST_F(Windows, SendMessageGoesThroughTheQueue)
{
	TestWindow* window = Open();
	Message scroll(MessageCode("Scr+"));
	window->view->SendMessage(&scroll);
	window->WaitUntilIdle();
	// The handling happens on the window's thread, so the record can be relied on only after the
	// wait above.
	EXPECT_EQ(window->view->Events().back(), "Scr+");
	EXPECT_EQ(scroll.What(), MessageCode("Scr+"));  // still the caller's
}

TEST_F(Windows, CloseAsksQuitRequested)
{
	TestWindow* window = Open();
	HeadlessPlatform::PeerOf(window).InjectCloseRequest();
	window->WaitUntilIdle();
	// The window survives the first request because allowQuit is still false; the same request
	// succeeds once it is set.
	EXPECT_EQ(Window::CountWindows(), 1);  // refused
	window->allowQuit = true;
	HeadlessPlatform::PeerOf(window).InjectCloseRequest();
	EXPECT_TRUE(Window::WaitForNoWindows(5s));
}

TEST_F(Windows, AlertsFromAWindowThreadAreAnsweredFromTheScript)
{
	TestWindow* window = Open();
	// Answers count the buttons from zero: 0 is Cancel, 1 is Don't Save and 2 is Save.
	platform.Alerts().Answer(2);
	window->PostMessage(MessageCode("Ask?"));
	window->WaitUntilIdle();
	EXPECT_EQ(window->view->answer, 2);
	std::vector<AlertRequest> alerts = platform.Alerts().Alerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Tarnwick");
	EXPECT_EQ(alerts[0].text, "Close?");
	// Also counted from zero, so this is the shortcut of Don't Save.
	EXPECT_EQ(alerts[0].button1Shortcut, "d");
	// With the script used up, the alert answers as Escape would.
	window->PostMessage(MessageCode("Ask?"));
	window->WaitUntilIdle();
	// 0 is Cancel. It replaces the earlier 2, which shows that the second question was really
	// asked.
	EXPECT_EQ(window->view->answer, 0);
}

TEST_F(Windows, LockNestsOnOneThread)
{
	TestWindow* window = Open();
	// The view locks its window. Two locks need two unlocks, and the window stays locked after the
	// first of them.
	window->view->Lock();
	window->view->Lock();
	EXPECT_TRUE(window->IsLocked());
	window->view->Unlock();
	EXPECT_TRUE(window->IsLocked());
	window->view->Unlock();
	EXPECT_FALSE(window->IsLocked());
}

TEST_F(Windows, ScreenAndFrame)
{
	platform.SetScreenSize(800, 600);
	EXPECT_EQ(platform.ScreenFrame(), Rectangle(0, 0, 799, 599));
	TestWindow* window = Open();
	EXPECT_EQ(window->Frame(), Rectangle(40, 60, 139, 109));
	window->MoveTo(10, 20);
	// Moving keeps the size: 10 + 99 = 109 and 20 + 49 = 69.
	EXPECT_EQ(window->Frame(), Rectangle(10, 20, 109, 69));
	window->SetTitle("Notes");
	EXPECT_EQ(HeadlessPlatform::PeerOf(window).Title(), "Notes");
}

// What a caller playing the user from another thread relies on to know the
// windows are at rest.

bool WaitUntil(const std::function<bool()>& done)
{
	auto end = std::chrono::steady_clock::now() + 5s;
	while (!done()) {
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(1ms);
	}
	return true;
}

TEST_F(Windows, AllIdleWaitsForTheQueueTheHandlingAndAWindowOnItsWayOut)
{
	TestWindow* window = Open();
	EXPECT_TRUE(Window::AllIdle());
	// With the lock held here, the window's thread can take the message from its queue but cannot
	// handle it, which makes both states below observable.
	window->Lock();
	window->PostMessage(MessageCode("Ask?"));
	EXPECT_FALSE(Window::AllIdle()) << "queued";
	ASSERT_TRUE(WaitUntil([&] { return window->CountQueued() == 0; }));
	EXPECT_FALSE(Window::AllIdle()) << "taken from the queue, waiting for the lock";
	window->Unlock();
	ASSERT_TRUE(WaitUntil([] { return Window::AllIdle(); }));
	// A window told to stop is not at rest until it has gone, though its
	// queue is empty and it handles nothing (its last act waits for the
	// lock held here).
	window->Lock();
	// Stopping does not depend on QuitRequested: the window goes although allowQuit is still
	// false.
	window->PostStop();
	ASSERT_TRUE(WaitUntil([&] { return window->CountQueued() == 0; }));
	EXPECT_FALSE(Window::AllIdle());
	window->Unlock();
	EXPECT_TRUE(Window::WaitForNoWindows(5s));
	EXPECT_TRUE(Window::AllIdle());
}

TEST_F(Windows, PeersAreReachedByTheirSerialsWhileTheyLast)
{
	TestWindow* first = Open();
	TestWindow* second = Open();
	// The serials are kept as numbers, so they can still be looked up after the peer is gone.
	int firstSerial = HeadlessPlatform::PeerOf(first).Serial();
	int secondSerial = HeadlessPlatform::PeerOf(second).Serial();
	EXPECT_LT(firstSerial, secondSerial);
	std::vector<int> serials = HeadlessWindowPeer::Serials();
	EXPECT_NE(std::find(serials.begin(), serials.end(), secondSerial), serials.end());
	Window* reached = nullptr;
	EXPECT_TRUE(
		HeadlessWindowPeer::WithPeer(secondSerial, [&](HeadlessWindowPeer& peer) { reached = peer.GetWindow(); }));
	EXPECT_EQ(reached, second);
	second->allowQuit = true;
	// From here on the test uses just the serial, since the window may be destroyed at any moment.
	second->PostQuitRequest();
	ASSERT_TRUE(WaitUntil([] { return Window::CountWindows() == 1; }));
	// For a serial that is gone the call returns false and does not run the callback, which would
	// report a failure.
	EXPECT_FALSE(HeadlessWindowPeer::WithPeer(secondSerial, [](HeadlessWindowPeer&) { ADD_FAILURE() << "gone"; }));
	serials = HeadlessWindowPeer::Serials();
	EXPECT_EQ(std::find(serials.begin(), serials.end(), secondSerial), serials.end());
}

TEST_F(Windows, ATrackingLoopsPauseIsNotedAfterTheReadingsBeforeIt)
{
	TestWindow* window = Open();
	window->view->trackUntilRelease = true;
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	// -1 means that no tracking loop has paused yet.
	EXPECT_EQ(peer.PollsAtLastPause(), -1);
	long pressed = peer.InjectMouseDown(BPoint(5, 5), Keys::primaryButton, 1, 0);
	// The injection returns a number on the same scale as the poll count. A pause noted with a
	// higher one shows that the loop read the buttons after the press.
	ASSERT_TRUE(WaitUntil([&] { return peer.PollsAtLastPause() > pressed; })) << "the loop read the buttons and paused";
	long moved = peer.InjectMouseMoved(BPoint(7, 7));
	EXPECT_GE(moved, peer.PollsAtLastPause());
	// A pause beyond this number means the loop has read again since the move, so a driver may go
	// on to its next step.
	ASSERT_TRUE(WaitUntil([&] { return peer.PollsAtLastPause() > moved; }));
	peer.InjectMouseUp(BPoint(7, 7));
	window->WaitUntilIdle();
	EXPECT_EQ(window->view->Events().back(), "released");
}

}  // namespace
