#include "app/Control.h"

#include "app/FrameRateControl.h"
#include "app/HMarginControl.h"
#include "app/MenuControl.h"
#include "app/NativeView.h"
#include "app/Platform.h"
#include "app/ScrollerControl.h"
#include "app/StatusControl.h"
#include "app/VMarginControl.h"
#include "app/View.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HeadlessWindowPeer.h"
#include "tests/actions/FakeActions.h"
#include "tests/support/DocumentFixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A document whose kind the status label shows.
class MarkedSource : public MemorySource {
public:
	using MemorySource::MemorySource;
	bool IsNewMessage() override { return newMessage; }
	bool IsSent() override { return sent; }
	bool IsReadOnly() override { return readOnly; }

	bool newMessage = false;
	bool sent = false;
	bool readOnly = false;
};

// Scrolls straight to each target the scroller asks for, and lets another
// thread see what the window's thread has done so far.
class TrackedDirector : public WindowDirector {
public:
	using WindowDirector::WindowDirector;
	// Every frame, whole or of the rows a refresh collected, comes here.
	void DrawRegion(const BRegion& update) override
	{
		WindowDirector::DrawRegion(update);
		draws++;
	}
	bool DoScrollStep() override
	{
		if (!jumpScrolls)
			return WindowDirector::DoScrollStep();
		int target = GetScrollTarget();
		{
			std::lock_guard<std::mutex> guard(mutex);
			if (targets.empty() || targets.back() != target)
				targets.push_back(target);
		}
		if (target != GetScrollPos())
			ScrollDocumentTo(target);
		return false;
	}
	size_t TargetsSeen()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return targets.size();
	}

	std::atomic<int> draws{0};
	bool jumpScrolls = true;

private:
	std::mutex mutex;
	std::vector<int> targets;
};

// Plays the user's hand on another thread while the window's thread (the
// test's own) runs a control's tracking loop.
class Hand {
public:
	explicit Hand(HeadlessWindowPeer& peer) : peer(peer) {}
	~Hand()
	{
		if (thread.joinable())
			thread.join();
	}
	void Play(std::function<void(HeadlessWindowPeer&)> moves) { thread = std::thread(moves, std::ref(peer)); }
	// Waits, within reason, for the window's thread to get somewhere;
	// false when it never did.
	static bool WaitFor(const std::function<bool()>& reached)
	{
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		while (!reached()) {
			if (std::chrono::steady_clock::now() >= deadline)
				return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return true;
	}

private:
	HeadlessWindowPeer& peer;
	std::thread thread;
};

bool IsInk(rgb_color pixel)
{
	return pixel.red != 255 || pixel.green != 255 || pixel.blue != 255;
}

// A window that is never shown: the test's thread plays the window's.
class ControlsTest : public WindowFixture<TrackedDirector> {
protected:
	~ControlsTest() override { CloseWindow(); }

	void Open(const std::string& xml) { source = OpenWindow(new MarkedSource(xml)); }
	HeadlessWindowPeer& Peer() { return HeadlessPlatform::PeerOf(window); }
	// Puts the pointer somewhere and draws the frame it sees.
	void PointAt(float x, float y)
	{
		Peer().InjectMouseMoved(BPoint(x, y));
		director->RefreshAll();
	}
	rgb_color Pixel(int x, int y) { return Peer().FrontBuffer().PixelAt(x, y); }
	bool Inked(const Rectangle& area)
	{
		for (int y = (int) area.top; y <= (int) area.bottom; y++) {
			for (int x = (int) area.left; x <= (int) area.right; x++) {
				if (IsInk(Pixel(x, y)))
					return true;
			}
		}
		return false;
	}
	// The leftmost and rightmost inked columns of an area (-1 when none).
	std::pair<int, int> InkedColumns(const Rectangle& area)
	{
		int first = -1, last = -1;
		for (int x = (int) area.left; x <= (int) area.right; x++) {
			for (int y = (int) area.top; y <= (int) area.bottom; y++) {
				if (IsInk(Pixel(x, y))) {
					if (first < 0)
						first = x;
					last = x;
					break;
				}
			}
		}
		return {first, last};
	}
	// Which pixels of an area are inked, row by row.
	std::vector<bool> InkOf(const Rectangle& area)
	{
		std::vector<bool> ink;
		for (int y = (int) area.top; y <= (int) area.bottom; y++) {
			for (int x = (int) area.left; x <= (int) area.right; x++)
				ink.push_back(IsInk(Pixel(x, y)));
		}
		return ink;
	}
	// What the pixels of an area hold.
	std::vector<rgb_color> PixelsOf(const Rectangle& area)
	{
		std::vector<rgb_color> pixels;
		for (int y = (int) area.top; y <= (int) area.bottom; y++) {
			for (int x = (int) area.left; x <= (int) area.right; x++)
				pixels.push_back(Pixel(x, y));
		}
		return pixels;
	}
	void Click(const Rectangle& rect) { director->MouseDown((int) rect.left + 2, (int) rect.top + 2); }
	// The opacity the control colour was blended over the white paper with,
	// read back from the red channel (the colour has none of its own).
	int AlphaAt(int x, int y) { return 255 - Pixel(x, y).red; }
	void Dirty() { director->DoAction(new RecordingAction(log, "edit")); }
	// A press at a place that the hand then moves; the press returns when
	// the hand lets go.
	void Drag(BPoint press, const std::function<void(HeadlessWindowPeer&)>& moves)
	{
		Peer().InjectMouseDown(press, 1, 1, 0);
		Hand hand(Peer());
		hand.Play(moves);
		director->MouseDown((int) press.x, (int) press.y);
	}
	template <class ControlType>
	Rectangle RectOf()
	{
		ControlType control(director.get());
		return control.GetRect();
	}
	// The rows of a column of the scroller where its thumb is drawn.
	std::pair<int, int> ThumbRows()
	{
		Rectangle track = RectOf<ScrollerControl>();
		int x = (int) track.left + 2;
		int first = -1, last = -1;
		for (int y = (int) track.top + 1; y < (int) track.bottom; y++) {
			if (IsInk(Pixel(x, y))) {
				if (first < 0)
					first = y;
				last = y;
			}
		}
		return {first, last};
	}

	MarkedSource* source = nullptr;
	Log log;
};

}  // namespace

TEST(ControlAlpha, FadesWithThePointersDistance)
{
	struct Case {
		BPoint pointer;
		int alpha;
	};
	Rectangle control(100, 100, 108, 180);
	for (const Case& c : {
			 Case{BPoint(104, 140), 255},    // on it
			 Case{BPoint(108, 180), 255},    // on its corner
			 Case{BPoint(140, 140), 127},    // 32 to the right
			 Case{BPoint(104, 68), 127},     // 32 above
			 Case{BPoint(104, 244), 0},      // 64 below
			 Case{BPoint(300, 140), 0},      // far away
			 Case{BPoint(126, 204), 135},    // 18 and 24 off: 30 away
			 Case{BPoint(99.5f, 140), 255},  // less than a whole pixel off
		 }) {
		EXPECT_EQ(Control::AlphaFor(control, c.pointer), c.alpha) << c.pointer.x << ", " << c.pointer.y;
	}
}

TEST_F(ControlsTest, TheScrollerFadesInAsThePointerComesNear)
{
	Open(Paragraphs(40));
	// Away from the top, where the thumb would cover the track's end.
	director->ScrollDocumentTo(director->LastScrollPos() / 2);
	Rectangle scroller = RectOf<ScrollerControl>();
	int x = (int) scroller.left + 2;
	int y = (int) scroller.top;  // the track's top line

	PointAt(scroller.left + 4, scroller.top + 40);
	EXPECT_NEAR(AlphaAt(x, y), 255, 2);
	PointAt(scroller.left - 32, scroller.top + 40);
	EXPECT_NEAR(AlphaAt(x, y), 127, 2);
	PointAt(scroller.left - 64, scroller.top + 40);
	EXPECT_FALSE(Inked(scroller)) << "not drawn at 64 pixels";
}

TEST_F(ControlsTest, OnlyTheStatusLabelShowsWhileThePointerIsOutsideTheView)
{
	Open(Paragraphs(40));
	Dirty();
	Rectangle scroller = RectOf<ScrollerControl>();
	// Just outside the view's right edge, a few pixels from the scroller.
	PointAt((float) view->Width() + 3, scroller.top + 40);
	for (Rectangle rect : {scroller, RectOf<MenuControl>(), RectOf<HMarginControl>(), RectOf<VMarginControl>()})
		EXPECT_FALSE(Inked(rect)) << rect.left << ", " << rect.top;
	EXPECT_TRUE(Inked(RectOf<StatusControl>()));
	PointAt(scroller.left, scroller.top);
	EXPECT_TRUE(Inked(scroller));
}

TEST_F(ControlsTest, EachFadingControlShowsWithThePointerOnIt)
{
	Open(Paragraphs(40));
	for (Rectangle rect :
	     {RectOf<ScrollerControl>(), RectOf<MenuControl>(), RectOf<HMarginControl>(), RectOf<VMarginControl>()}) {
		PointAt(rect.left + 1, rect.top + 1);
		EXPECT_TRUE(Inked(rect)) << rect.left << ", " << rect.top;
		PointAt(rect.left + 100, rect.top + 100);
		EXPECT_FALSE(Inked(rect)) << rect.left << ", " << rect.top;
	}
}

TEST_F(ControlsTest, APressBelowTheThumbBringsItsBottomToThePointer)
{
	Open(Paragraphs(40));
	Rectangle track = RectOf<ScrollerControl>();
	BPoint press(track.left + 4, track.top + 50);
	PointAt(press.x, press.y);
	auto [top, bottom] = ThumbRows();
	ASSERT_LT(bottom, press.y) << "the press lies below the thumb";
	Drag(press, [this](HeadlessWindowPeer& peer) {
		Hand::WaitFor([this] { return director->TargetsSeen() >= 1; });
		peer.InjectMouseUp(BPoint(0, 0));
	});
	EXPECT_GT(director->GetScrollPos(), 0);
	EXPECT_EQ(director->GetScrollTarget(), director->GetScrollPos()) << "the scrolling stops where it is";
	PointAt(press.x, press.y);
	auto [newTop, newBottom] = ThumbRows();
	EXPECT_NEAR(newBottom, press.y, 1);
	// Its ends fall between pixels: the inked rows may differ by one at each.
	EXPECT_NEAR(newBottom - newTop, bottom - top, 2) << "the thumb keeps its height";
}

TEST_F(ControlsTest, APressAboveTheThumbBringsItsTopToThePointer)
{
	Open(Paragraphs(40));
	director->ScrollDocumentTo(director->LastScrollPos());
	Rectangle track = RectOf<ScrollerControl>();
	BPoint press(track.left + 4, track.top + 20);
	PointAt(press.x, press.y);
	auto [top, bottom] = ThumbRows();
	ASSERT_GT(top, press.y) << "the press lies above the thumb";
	Drag(press, [this](HeadlessWindowPeer& peer) {
		Hand::WaitFor([this] { return director->TargetsSeen() >= 1; });
		peer.InjectMouseUp(BPoint(0, 0));
	});
	EXPECT_LT(director->GetScrollPos(), director->LastScrollPos());
	PointAt(press.x, press.y);
	EXPECT_NEAR(ThumbRows().first, press.y, 1);
}

TEST_F(ControlsTest, ThumbDragsByThePointWhereItWasGrabbed)
{
	Open(Paragraphs(40));
	director->ScrollDocumentTo(director->LastScrollPos() / 4);
	Rectangle track = RectOf<ScrollerControl>();
	PointAt(track.left + 4, track.top + 1);
	auto [top, bottom] = ThumbRows();
	ASSERT_GT(bottom - top, 3) << "a thumb tall enough to press inside";
	BPoint press(track.left + 4, (float) (top + bottom) / 2);
	int start = director->GetScrollPos();
	Drag(press, [this, press](HeadlessWindowPeer& peer) {
		Hand::WaitFor([this] { return director->TargetsSeen() >= 1; });
		peer.InjectMouseMoved(BPoint(press.x, press.y + 20));
		Hand::WaitFor([this] { return director->TargetsSeen() >= 2; });
		peer.InjectMouseUp(BPoint(press.x, press.y + 20));
	});
	EXPECT_GT(director->GetScrollPos(), start);
	PointAt(press.x, press.y);
	auto [newTop, newBottom] = ThumbRows();
	EXPECT_NEAR(newTop, top + 20, 1);
	EXPECT_NEAR(newBottom, bottom + 20, 1);
}

TEST_F(ControlsTest, APressOnTheThumbThatDoesNotMoveLeavesTheScrollAlone)
{
	Open(Paragraphs(40));
	director->ScrollDocumentTo(director->LastScrollPos() / 2);
	int start = director->GetScrollPos();
	Rectangle track = RectOf<ScrollerControl>();
	PointAt(track.left + 4, track.top + 1);
	auto [top, bottom] = ThumbRows();
	BPoint press(track.left + 4, (float) (top + bottom) / 2);
	Drag(press, [this](HeadlessWindowPeer& peer) {
		Hand::WaitFor([this] { return director->TargetsSeen() >= 1; });
		peer.InjectMouseUp(BPoint(0, 0));
	});
	// The thumb's ends are drawn at whole pixels: the position may move
	// by what one pixel of the track stands for.
	EXPECT_NEAR(director->GetScrollPos(), start, director->GetDocumentHeight() / ScrollerControl::height + 1);
}

TEST_F(ControlsTest, MarginHandlesFollowThePointerAndStopAtOne)
{
	struct Case {
		const char* name;
		bool horizontal;
		BPoint move;  // from the press
		int margin;   // the margin reached, -1: as far as the pointer went,
					  // -2: a third of the view, which leaves the text room
	};
	for (const Case& c : {
			 Case{"h wider", true, BPoint(25, 0), -1},
			 Case{"h past the window's edge", true, BPoint(-500, 0), 1},
			 Case{"h past the window's middle", true, BPoint(2000, 0), -2},
			 Case{"v higher", false, BPoint(0, -25), -1},
			 Case{"v past the window's edge", false, BPoint(0, 500), 1},
			 Case{"v past the window's middle", false, BPoint(0, -2000), -2},
		 }) {
		CloseWindow();
		Open(Paragraphs(10));
		Rectangle handle = c.horizontal ? RectOf<HMarginControl>() : RectOf<VMarginControl>();
		BPoint press(handle.left + 3, handle.top + 3);
		int before = c.horizontal ? director->GetHMargin() : director->GetVMargin();
		Drag(press, [this, press, c](HeadlessWindowPeer& peer) {
			int drawn = director->draws;
			peer.InjectMouseMoved(press + c.move);
			EXPECT_TRUE(Hand::WaitFor([this, drawn] { return director->draws > drawn; })) << "no frame after the move";
			peer.InjectMouseUp(press + c.move);
		});
		int after = c.horizontal ? director->GetHMargin() : director->GetVMargin();
		int third = (c.horizontal ? view->Width() : view->Height()) / 3;
		int expected = c.margin >= 0    ? c.margin
		               : c.margin == -2 ? third
		                                : before + (int) (c.horizontal ? c.move.x : -c.move.y);
		EXPECT_EQ(after, expected) << c.name;
		EXPECT_GT(director->DisplayWidth(), 0) << c.name;
		// The handle is drawn where the margin now is.
		Rectangle moved = c.horizontal ? RectOf<HMarginControl>() : RectOf<VMarginControl>();
		// On the handle's bar, which stays in the view.
		PointAt(c.horizontal ? moved.right : moved.left + 3, c.horizontal ? moved.top + 3 : moved.top);
		if (c.horizontal)
			EXPECT_NEAR(AlphaAt((int) moved.right, (int) moved.top + 2), 255, 2) << c.name;
		else
			EXPECT_NEAR(AlphaAt((int) moved.left + 2, (int) moved.top), 255, 2) << c.name;
	}
}

TEST_F(ControlsTest, APressOnAMarginHandleThatDoesNotMoveKeepsTheMargin)
{
	Open(Paragraphs(10));
	for (bool horizontal : {true, false}) {
		Rectangle handle = horizontal ? RectOf<HMarginControl>() : RectOf<VMarginControl>();
		BPoint press(handle.left + 3, handle.top + 3);
		// Released where it was pressed: a release elsewhere moves the
		// pointer first, which the loop may read as a drag.
		Drag(press, [press](HeadlessWindowPeer& peer) {
			std::this_thread::sleep_for(std::chrono::milliseconds(60));
			peer.InjectMouseUp(press);
		});
	}
	EXPECT_EQ(director->GetHMargin(), WindowDirector::DefaultHMargin);
	EXPECT_EQ(director->GetVMargin(), WindowDirector::DefaultVMargin);
}

TEST_F(ControlsTest, TheFrameRateDisplayCyclesThroughItsModes)
{
	Open(Paragraphs(40));
	director->jumpScrolls = false;
	Rectangle place = RectOf<FrameRateControl>();
	auto click = [&] { director->MouseDown((int) place.left + 2, (int) place.top + 2); };
	auto width = [&] {
		auto [first, last] = InkedColumns(place);
		return last - first;
	};
	PointAt(0, 0);
	EXPECT_FALSE(Inked(place)) << "hidden at first";

	click();
	EXPECT_TRUE(Inked(place)) << "one click shows it";
	int untimed = width();

	director->SetScrollTarget(300);
	director->ScrollMessageReceived();
	director->ScrollMessageReceived();
	ASSERT_GT(director->LastScrollFrameTime(), 0);
	PointAt(0, 0);
	EXPECT_GT(width(), untimed) << "frames per second, wider than \"----\"";
	std::vector<bool> framesPerSecond = InkOf(place);

	click();
	EXPECT_TRUE(Inked(place));
	EXPECT_NE(InkOf(place), framesPerSecond) << "draw and blit times";
	click();
	EXPECT_FALSE(Inked(place)) << "the third click hides it";
}

TEST_F(ControlsTest, TheFrameRateTexts)
{
	Open(Paragraphs(40));
	director->jumpScrolls = false;
	FrameRateControl control(director.get());
	EXPECT_EQ(control.DisplayText(), "");
	control.MouseDown(0, 0, director.get());
	EXPECT_EQ(control.DisplayText(), "----") << "no scroll timed yet";
	director->SetScrollTarget(300);
	director->ScrollMessageReceived();
	director->ScrollMessageReceived();
	ASSERT_GT(director->LastScrollFrameTime(), 0);
	EXPECT_TRUE(std::regex_match(control.DisplayText(), std::regex("[0-9]+\\.[0-9] fps"))) << control.DisplayText();
	control.MouseDown(0, 0, director.get());
	EXPECT_TRUE(std::regex_match(control.DisplayText(), std::regex("[0-9]+\\.[0-9]d/[0-9]+\\.[0-9]b")))
		<< control.DisplayText();
	control.MouseDown(0, 0, director.get());
	EXPECT_EQ(control.GetMode(), FrameRateControl::hiddenMode);
}

TEST_F(ControlsTest, TheStatusLabelShowsUnsavedChangesUntilTheSave)
{
	Open(Paragraphs(3));
	Rectangle label = RectOf<StatusControl>();
	PointAt(0, 0);
	EXPECT_FALSE(Inked(label)) << "a clean document";
	Dirty();
	// Far from the pointer: the label never fades.
	PointAt(0, (float) view->Height());
	EXPECT_TRUE(Inked(label)) << "\"Changed\"";
	director->Save();
	EXPECT_FALSE(director->IsDirty());
	EXPECT_FALSE(Inked(label)) << "the save redraws the label";
}

TEST_F(ControlsTest, ANewMessageShowsWhetherItWasSentBelowTheChangedLine)
{
	Open(Paragraphs(3));
	Rectangle label = RectOf<StatusControl>();
	Rectangle secondLine = label.OffsetByCopy(0, label.Height());
	Rectangle wide(secondLine.left - 40, secondLine.top, secondLine.right, secondLine.bottom);
	PointAt(0, 0);
	EXPECT_FALSE(Inked(wide)) << "not a message";
	source->newMessage = true;
	PointAt(0, 0);
	auto [unsentLeft, unsentRight] = InkedColumns(wide);
	ASSERT_GE(unsentLeft, 0) << "\"Unsent\"";
	EXPECT_FALSE(Inked(label)) << "the first line is for changes";
	source->sent = true;
	PointAt(0, 0);
	auto [sentLeft, sentRight] = InkedColumns(wide);
	ASSERT_GE(sentLeft, 0) << "\"Sent\"";
	EXPECT_EQ(sentLeft, unsentLeft) << "both start at the label's left";
	EXPECT_LT(sentRight, unsentRight) << "\"Sent\" is the shorter";
}

// "Read-only" takes the line below "Changed" (below a message's line when
// there is one) and, wider than the label, stays inside the window.
TEST_F(ControlsTest, AReadOnlyFileSaysSoBelowTheChangedLine)
{
	Open(Paragraphs(3));
	Rectangle label = RectOf<StatusControl>();
	Rectangle secondLine = label.OffsetByCopy(0, label.Height());
	Rectangle thirdLine = label.OffsetByCopy(0, 2 * label.Height());
	Rectangle wideSecond(secondLine.left - 40, secondLine.top, (float) view->Width() - 1, secondLine.bottom);
	Rectangle wideThird(thirdLine.left - 40, thirdLine.top, (float) view->Width() - 1, thirdLine.bottom);
	PointAt(0, 0);
	EXPECT_FALSE(Inked(wideSecond)) << "a file that may be written";
	source->readOnly = true;
	PointAt(0, 0);
	auto [left, right] = InkedColumns(wideSecond);
	ASSERT_GE(left, 0) << "\"Read-only\"";
	EXPECT_LT(left, (int) label.left) << "wider than \"Changed\"";
	EXPECT_LE(right, (int) label.right) << "kept inside the window";
	EXPECT_FALSE(Inked(label)) << "the first line is for changes";
	EXPECT_FALSE(Inked(wideThird));

	source->newMessage = true;
	PointAt(0, 0);
	EXPECT_TRUE(Inked(wideSecond)) << "\"Unsent\"";
	EXPECT_EQ(InkedColumns(wideThird), std::make_pair(left, right)) << "\"Read-only\" a line lower";
}

TEST_F(ControlsTest, AWindowWithoutControlsDrawsNoneAndPassesTheirClicksOn)
{
	Open(Paragraphs(40));
	Dirty();
	director->KillControls();
	Rectangle scroller = RectOf<ScrollerControl>();
	PointAt(scroller.left + 2, scroller.top + 2);
	EXPECT_FALSE(Inked(scroller));
	EXPECT_FALSE(Inked(RectOf<StatusControl>()));
	Rectangle frameRate = RectOf<FrameRateControl>();
	director->MouseDown((int) frameRate.left + 2, (int) frameRate.top + 2);
	director->MouseDown((int) scroller.left + 2, (int) scroller.top + 2);
	EXPECT_EQ(director->TargetsSeen(), 0u) << "no scroller tracked the press";
	PointAt(0, 0);
	EXPECT_FALSE(Inked(frameRate));
}

TEST_F(ControlsTest, TheMenuControlShowsTheMenuAndHidesItAgain)
{
	Open(Paragraphs(3));
	Rectangle control = RectOf<MenuControl>();
	Click(control);
	EXPECT_TRUE(director->MenuIsVisible());
	Click(control);
	EXPECT_FALSE(director->MenuIsVisible()) << "the control, not a click elsewhere, hid it";
	Click(control);
	EXPECT_TRUE(director->MenuIsVisible());
	// Far from the balloon, at the top right, and from the other controls.
	director->MouseDown(20, view->Height() - 50);
	EXPECT_FALSE(director->MenuIsVisible()) << "a click elsewhere hides it";
}

TEST_F(ControlsTest, TheMenuControlIsNotDrawnWhileTheMenuIsShown)
{
	Open(Paragraphs(3));
	Rectangle control = RectOf<MenuControl>();
	PointAt(control.left + 3, control.top + 3);
	EXPECT_NEAR(AlphaAt((int) control.left + 2, (int) (control.top + control.bottom) / 2), 255, 2) << "the ring";
	std::vector<rgb_color> withControl = PixelsOf(control);
	Click(control);
	ASSERT_TRUE(director->MenuIsVisible());
	PointAt(control.left + 3, control.top + 3);
	std::vector<rgb_color> menuShown = PixelsOf(control);
	// Without controls, what remains there is the menu's own drawing.
	director->KillControls();
	PointAt(control.left + 3, control.top + 3);
	EXPECT_EQ(PixelsOf(control), menuShown) << "nothing of the control shows over the menu";
	EXPECT_NE(withControl, menuShown);
}
