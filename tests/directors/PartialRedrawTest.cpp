#include "app/Canvas.h"
#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/View.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "display/BlockableDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "platform/HeadlessWindowPeer.h"
#include "selection/Selection.h"
#include "tests/support/DocumentFixture.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A page in the shipped XHTML style, long enough to scroll: headings, lists
// with markers beside the text, emphasis, preformatted text.
std::string Page(int paragraphs = 12)
{
	std::string body = "<h1>Partial <em>redraws</em></h1>";
	for (int i = 0; i < paragraphs; i++) {
		body += "<p>Paragraph " + std::to_string(i) +
		        " holds <em>slanted</em> and <strong>heavy</strong> words, enough of them that its lines"
		        " wrap once or twice in the window.</p>";
		if (i % 4 == 1)
			body += "<ol><li>first item</li><li>second <code>item</code></li></ol><ul><li>a bullet</li></ul>";
		if (i == 6)
			body += "<pre>preformatted\n  text</pre>";
	}
	return "<html><body>" + body + "</body></html>";
}

// A window whose frames are drawn from the rows each change asked for: after
// every step, the back buffer and the front buffer must hold exactly what a
// whole-view frame of the same state draws.
class PartialRedrawFixture : public WindowFixture<WindowDirector> {
protected:
	// In slices, the window lays out its first view and leaves the blocks
	// below waiting, as a document window opens; the test hands it no
	// slice, so only what the steps show or ask for is laid out.
	PartialRedrawFixture(Rectangle frame, int paragraphs, bool inSlices = false)
	{
		if (inSlices) {
			CloseWindow();
			shown = std::make_unique<HeadlessWindow>(frame);
			window = shown->window;
			view = shown->view;
			source = new MemorySource(Page(paragraphs));
			director = std::make_unique<WindowDirector>(source, view, window, true);
		}
		else
			source = OpenWindow(new MemorySource(Page(paragraphs)), frame);
		// The first frame, as the window's first expose draws it.
		director->Draw(director->ViewBounds());
	}

	Element* Body() { return static_cast<Element*>(source->GetDocument()->DocumentElement()->FirstChild()); }
	// The first text inside the body's child of that index.
	Text* TextOf(int child)
	{
		Node* node = Body()->FirstChild();
		for (int i = 0; i < child; i++)
			node = node->NextSibling();
		while (node && node->NodeType() != NodeType::Text)
			node = node->FirstChild();
		return static_cast<Text*>(node);
	}
	void CaretIn(Text* text, int offset)
	{
		auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
		ASSERT_NE(display, nullptr);
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(display->GetSelectionAtOffset(offset));
	}
	void Key(string_slice key, int modifiers = 0)
	{
		view->SetCurModifiers(modifiers);
		director->KeyDown(key);
	}
	void Type(const std::string& text)
	{
		for (char c : text)
			Key(std::string(1, c).c_str());
	}

	std::vector<uint32_t> Pixels(Canvas* canvas)
	{
		std::vector<uint32_t> pixels;
		for (int y = 0; y < view->Height(); y++) {
			for (int x = 0; x < view->Width(); x++) {
				rgb_color c = canvas->PixelAt(x, y);
				pixels.push_back((uint32_t) c.red << 24 | (uint32_t) c.green << 16 | (uint32_t) c.blue << 8 | c.alpha);
			}
		}
		return pixels;
	}
	Canvas* Back() { return director->DrawingView()->GetNativeView()->GetCanvas(); }
	Canvas* Front() { return view->GetNativeView()->GetCanvas(); }
	// How many pixels differ, and where the first one is.
	std::string Difference(const std::vector<uint32_t>& partial, const std::vector<uint32_t>& whole)
	{
		long count = 0;
		std::string first;
		for (size_t i = 0; i < partial.size(); i++) {
			if (partial[i] == whole[i])
				continue;
			if (count++ == 0)
				first = " first at " + std::to_string(i % (size_t) view->Width()) + "," +
				        std::to_string(i / (size_t) view->Width());
		}
		return count ? std::to_string(count) + " pixels differ," + first : std::string();
	}
	void ExpectSameAsWholeFrame(const std::string& step)
	{
		std::vector<uint32_t> back = Pixels(Back());
		std::vector<uint32_t> front = Pixels(Front());
		director->Draw(director->ViewBounds());
		EXPECT_EQ(Difference(back, Pixels(Back())), "") << "back buffer after " << step;
		EXPECT_EQ(Difference(front, Pixels(Front())), "") << "front buffer after " << step;
	}

	// Where the caret is, in view coordinates.
	BPoint CaretPoint() { return director->DocToView(director->GetSelection()->Bounds()).LeftTop(); }
	// The text of the paragraph whose lines show at the view's y.
	Text* TextShownAt(float viewY)
	{
		for (int child = 0;; child++) {
			Text* text = TextOf(child);
			if (!text)
				return nullptr;
			auto* block = director->DisplayNodeFor(text->ParentNode(), false)->AsBlockableDisplayNode();
			if (director->DocToView(BPoint(0, (float) block->Bottom())).y >= viewY)
				return text;
		}
	}

	// Returns and joins at the top, near and at the bottom edge, below the
	// top edge, at the end, each frame compared with a whole-view frame.
	void PlayReturnsAndJoins(int paragraphs)
	{
		struct Step {
			const char* name;
			std::function<void()> play;
		};
		float bottom = director->DocRect().bottom;
		std::vector<Step> steps = {
			{"a caret near the top", [&] { CaretIn(TextOf(1), 12); }},
			{"Return", [&] { Key("\n"); }},
			{"Returns in a row", [&] { Type("\n\n\n"); }},
			{"Backspace joining the paragraphs", [&] { Key("\b"); }},
			{"Backspaces joining and deleting", [&] { Type("\b\b\b\b"); }},
			{"typing until the paragraph wraps again",
		     [&] { Type(" a few more words to wrap the paragraph's lines once more"); }},
			{"a selection made with shift",
		     [&] {
				 for (int i = 0; i < 9; i++)
					 Key(Keys::LeftArrowKey, Keys::shiftModifier);
			 }},
			{"Return over the selection", [&] { Key("\n"); }},
			{"undone", [&] { Key(Keys::EscKey); }},
			{"redone", [&] { Key(Keys::EscKey, Keys::shiftModifier); }},
			{"a caret in a numbered item", [&] { CaretIn(TextOf(3), 5); }},
			{"Return in the item", [&] { Key("\n"); }},
			{"Backspace out of the new item", [&] { Key("\b"); }},
			{"a caret in the paragraph at the view's bottom", [&] { CaretIn(TextShownAt(bottom - 30), 4); }},
			{"Return near the bottom", [&] { Key("\n"); }},
			{"Backspace near the bottom", [&] { Key("\b"); }},
			{"a caret in the line the bottom edge cuts", [&] { CaretIn(TextShownAt(bottom), 2); }},
			{"Return in the cut line", [&] { Key("\n"); }},
			{"Backspace in the cut line", [&] { Key("\b"); }},
			{"scrolled into the middle",
		     [&] {
				 Key(Keys::PageDownKey);
				 RunScroll();
			 }},
			{"a caret in the line the top edge cuts", [&] { CaretIn(TextShownAt(director->DocRect().top + 4), 3); }},
			{"Return below the top edge", [&] { Key("\n"); }},
			{"Backspace below the top edge", [&] { Key("\b"); }},
			{"scrolled to the end",
		     [&] {
				 Key(Keys::EndKey);
				 RunScroll();
			 }},
			{"a caret in the last paragraph", [&] { CaretIn(TextOf(paragraphs + paragraphs / 4 * 2 + 1), 3); }},
			{"Returns at the end", [&] { Type("\n\n"); }},
			{"Backspaces at the end", [&] { Type("\b\b"); }},
		};
		for (const Step& step : steps) {
			step.play();
			ExpectSameAsWholeFrame(step.name);
		}
	}

	MemorySource* source = nullptr;
};

class PartialRedrawTest : public PartialRedrawFixture {
protected:
	PartialRedrawTest() : PartialRedrawFixture(Rectangle(100, 50, 739, 529), 12) {}
};

// A large screen's window, where a frame that draws the whole view costs
// the most.
class LargeWindowRedrawTest : public PartialRedrawFixture {
protected:
	LargeWindowRedrawTest() : PartialRedrawFixture(Rectangle(0, 0, 1279, 1023), 40) {}
};

class LargeSlicedWindowRedrawTest : public PartialRedrawFixture {
protected:
	LargeSlicedWindowRedrawTest() : PartialRedrawFixture(Rectangle(0, 0, 1279, 1023), 40, true) {}
};

}  // namespace

TEST_F(PartialRedrawTest, EditsAndSelectionChangesLeaveTheFramesAWholeViewDrawWouldShow)
{
	struct Step {
		const char* name;
		std::function<void()> play;
	};
	std::vector<Step> steps = {
		{"a caret placed in a paragraph", [&] { CaretIn(TextOf(1), 10); }},
		{"letters typed", [&] { Type("abc"); }},
		{"words typed until the paragraph wraps again", [&] { Type(" more words typed here to wrap the lines"); }},
		{"Return", [&] { Key("\n"); }},
		{"Backspace joining the paragraphs", [&] { Key("\b"); }},
		{"Backspaces", [&] { Type("\b\b\b\b\b"); }},
		{"the caret moved left", [&] { Key(Keys::LeftArrowKey); }},
		{"a selection made with shift",
	     [&] {
			 for (int i = 0; i < 6; i++)
				 Key(Keys::LeftArrowKey, Keys::shiftModifier);
		 }},
		{"the selection typed over", [&] { Type("X"); }},
		{"a caret in a numbered item", [&] { CaretIn(TextOf(3), 5); }},
		{"Return in the item", [&] { Key("\n"); }},
		{"typing in the new item", [&] { Type("new"); }},
		{"Backspaces out of the new item", [&] { Type("\b\b\b\b"); }},
		{"a page down",
	     [&] {
			 Key(Keys::PageDownKey);
			 RunScroll();
		 }},
		{"a caret in the scrolled page", [&] { CaretIn(TextOf(9), 3); }},
		{"typing after the scroll", [&] { Type("scrolled"); }},
		{"undone", [&] { Key(Keys::EscKey); }},
		{"scrolled back to the top",
	     [&] {
			 Key(Keys::HomeKey);
			 RunScroll();
		 }},
		{"the caret in the heading", [&] { CaretIn(TextOf(0), 3); }},
		{"typing in the heading", [&] { Type("zz\n"); }},
	};
	for (const Step& step : steps) {
		step.play();
		ExpectSameAsWholeFrame(step.name);
	}
	EXPECT_TRUE(director->IsDirty());
}

TEST_F(PartialRedrawTest, ALetterRedrawsItsParagraphNotTheWindow)
{
	auto& peer = static_cast<HeadlessWindowPeer&>(window->Peer());
	Text* text = TextOf(1);
	CaretIn(text, 4);
	peer.TakeInvalidated();
	Key("x");
	BRegion shown = peer.TakeInvalidated();
	ASSERT_FALSE(shown.IsEmpty());
	auto* paragraph = director->DisplayNodeFor(text->ParentNode(), false)->AsBlockableDisplayNode();
	BPoint inParagraph = director->DocToView(BPoint(20, (float) paragraph->Top() + 2));
	BPoint below = director->DocToView(BPoint(20, (float) paragraph->Bottom() + 60));
	ASSERT_LT(below.y, director->DocRect().bottom) << "the window shows more below the paragraph";
	// The view fills the window: its coordinates are the window's.
	EXPECT_TRUE(shown.Contains(inParagraph)) << "the typed line reaches the screen";
	EXPECT_FALSE(shown.Contains(below)) << "the paragraphs below did not change";
	EXPECT_LT(shown.Area(), (long) view->Width() * view->Height() / 4);
}

TEST_F(LargeWindowRedrawTest, ReturnsAndJoinsThatMoveThePageBelowLeaveTheFramesAWholeViewDrawWouldShow)
{
	PlayReturnsAndJoins(40);
}

// The same while the blocks below the view still wait for the layout: what
// a step brings into view is laid out as it is drawn.
TEST_F(LargeSlicedWindowRedrawTest, ReturnsAndJoinsWhileTheLayoutRunsLeaveTheFramesAWholeViewDrawWouldShow)
{
	ASSERT_TRUE(director->LayoutPending());
	PlayReturnsAndJoins(40);
}

TEST_F(LargeWindowRedrawTest, AReturnMovesThePageBelowAndDrawsOnlyTheRowsThatChanged)
{
	auto& peer = static_cast<HeadlessWindowPeer&>(window->Peer());
	Text* text = TextOf(1);
	CaretIn(text, 12);
	auto* paragraph = director->DisplayNodeFor(text->ParentNode(), false)->AsBlockableDisplayNode();
	float paragraphBottom = director->DocToView(BPoint(0, (float) paragraph->Bottom())).y;
	peer.TakeInvalidated();
	Key("\n");
	BRegion drawn = director->LastDrawnRegion();
	BRegion shown = peer.TakeInvalidated();
	// Well below both halves of the paragraph, above the view's bottom.
	BPoint below(600, paragraphBottom + 200);
	ASSERT_LT(below.y, director->DocRect().bottom - 50) << "the window shows more below the paragraph";
	EXPECT_TRUE(drawn.Contains(BPoint(600, CaretPoint().y))) << "the new paragraph is drawn";
	EXPECT_FALSE(drawn.Contains(below)) << "what only moved is not drawn again";
	EXPECT_TRUE(shown.Contains(below)) << "what moved reaches the screen";
	EXPECT_LT(drawn.Area(), (long) view->Width() * view->Height() / 4);

	// Joined again: the page below moves back up.
	peer.TakeInvalidated();
	Key("\b");
	drawn = director->LastDrawnRegion();
	EXPECT_FALSE(drawn.Contains(below)) << "what only moved up is not drawn again";
	EXPECT_TRUE(peer.TakeInvalidated().Contains(below));
	EXPECT_LT(drawn.Area(), (long) view->Width() * view->Height() / 4);
}

TEST_F(PartialRedrawTest, ACaretDrawsWithinItsBounds)
{
	Text* text = TextOf(1);
	// A caret inside a line, and at either end of one, where its hooks
	// point out of the text.
	for (int offset : {0, 5, 10, (int) text->Length()}) {
		{
			DisplayDirector::RefreshCycle cycle(director.get());
			director->SetSelection(nullptr);
		}
		director->Draw(director->ViewBounds());
		std::vector<uint32_t> without = Pixels(Back());
		CaretIn(text, offset);
		director->Draw(director->ViewBounds());
		std::vector<uint32_t> with = Pixels(Back());
		Rectangle bounds = director->DocToView(director->GetSelection()->Bounds());
		int outside = 0;
		for (size_t i = 0; i < with.size(); i++) {
			BPoint p((float) (i % (size_t) view->Width()), (float) (i / (size_t) view->Width()));
			if (with[i] != without[i] && !bounds.Contains(p))
				outside++;
		}
		EXPECT_EQ(outside, 0) << "pixels of the caret at " << offset << " outside its bounds";
	}
}

TEST_F(PartialRedrawTest, PointerMotionDrawsOnlyWhatItChanges)
{
	auto& peer = static_cast<HeadlessWindowPeer&>(window->Peer());
	// Over the text, far from the controls in the margins: nothing shows
	// the pointer there.
	Rectangle area = director->DocRect();
	BPoint middle((area.left + area.right) / 2, (area.top + area.bottom) / 2);
	peer.InjectMouseMoved(middle);
	director->MouseMoved();
	peer.TakeInvalidated();
	peer.InjectMouseMoved(middle + BPoint(3, 2));
	director->MouseMoved();
	EXPECT_TRUE(peer.TakeInvalidated().IsEmpty()) << "a move that changes nothing draws nothing";
	ExpectSameAsWholeFrame("a move over the text");

	// Near a control, which fades in: only the control is drawn.
	BPoint corner(area.right - 4, area.top + 4);
	peer.TakeInvalidated();
	peer.InjectMouseMoved(corner);
	director->MouseMoved();
	BRegion shown = peer.TakeInvalidated();
	EXPECT_FALSE(shown.IsEmpty()) << "the control fades in";
	EXPECT_LT(shown.Area(), (long) view->Width() * view->Height() / 8);
	ExpectSameAsWholeFrame("a move near the controls");
}
