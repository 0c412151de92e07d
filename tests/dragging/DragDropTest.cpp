/*
 * Plays drags on a laid-out document and checks the markup, the selection and the undo steps they
 * leave. A test opens a body and selects something first, because what may be offered depends on
 * what is carried. Then it either calls Drag, which presses, moves and drops, or calls Find, which
 * only returns the destination offered at a point, or null. The last test skips both and builds
 * destinations directly, to see which selections they refuse.
 */
#include "DragFixture.h"

#include "actions/Action.h"
#include "display/Space.h"
#include "foundation/InternalException.h"

#include <gtest/gtest.h>

// A word dragged in the test font: "one two three" has its words at 0, 32
// and 64 px, the spaces between them 8 px wide.
struct WordDrop {
	const char* what;
	const char* body;
	int word;  // a character of the word dragged, on the first line
	// Chosen by character: in "four five" 4 is the space itself, while in "see (here) now" 5 is
	// the h and 8 the last e. A drop on a letter goes to the nearer edge of its word, so 5 puts
	// the text before "here" and 8 behind it.
	BPoint to;
	// Empty means no key at all. {0, copyKey} presses without the key and drops with it. The pair
	// of cases with Ctrl shows that only the state at the drop decides between move and copy.
	std::vector<int> held;  // the modifier keys at the press and at the drop
	const char* expected;
	const char* selected;
};

TEST_F(DragTest, WordsDropWithSingleSpacesOnBothSides)
{
	const int copyKey = Keys::optionModifier;
	// A moved word takes one of its two spaces along, so "one two three" closes up to "one three".
	// At the target it gets a space only on the sides that need one: both in "four two five", just
	// the right one in "(beta here)", and just the left one in "four five three".
	const WordDrop drops[] = {
		{"the middle word onto the space between two others",
	     "<p>one two three</p><p>four five</p>",
	     5,
	     InBlock(1, 4),
	     {},
	     "<p>one three</p><p>four two five</p>",
	     "range \"two\""},
		{"Ctrl at the drop copies, leaving the source and its spaces",
	     "<p>one two three</p><p>four five</p>",
	     5,
	     InBlock(1, 4),
	     {0, copyKey},
	     "<p>one two three</p><p>four two five</p>",
	     "range \"two\""},
		{"Ctrl let go before the drop moves",
	     "<p>one two three</p><p>four five</p>",
	     5,
	     InBlock(1, 4),
	     {copyKey, 0},
	     "<p>one three</p><p>four two five</p>",
	     "range \"two\""},
		{"within its paragraph",
	     "<p>one two three four five</p>",
	     5,
	     InBlock(0, 18),
	     {},
	     "<p>one three four two five</p>",
	     "range \"two\""},
		{"after an opening parenthesis: no space on that side",
	     "<p>alpha beta gamma</p><p>see (here) now</p>",
	     7,
	     InBlock(1, 5),
	     {},
	     "<p>alpha gamma</p><p>see (beta here) now</p>",
	     "range \"beta\""},
		{"before a closing parenthesis: no space on that side",
	     "<p>alpha beta gamma</p><p>see (here) now</p>",
	     7,
	     InBlock(1, 8),
	     {},
	     "<p>alpha gamma</p><p>see (here beta) now</p>",
	     "range \"beta\""},
		{"to the start of a text",
	     "<p>one two three</p><p>four five</p>",
	     5,
	     InBlock(1, 0),
	     {},
	     "<p>one three</p><p>two four five</p>",
	     "range \"two\""},
		{"from the end of a paragraph to the start of one",
	     "<p>one two three</p><p>four five</p>",
	     9,
	     InBlock(1, 0),
	     {},
	     "<p>one two</p><p>three four five</p>",
	     "range \"three\""},
		{"onto the space that ends a text, before an element",
	     "<p>one two three</p><p>four five <em>x</em></p>",
	     5,
	     InBlock(1, 9),
	     {},
	     "<p>one three</p><p>four five two <em>x</em></p>",
	     "range \"two\""},
		{"the last word to the end of a line",
	     "<p>one two three</p><p>four five</p>",
	     9,
	     InBlock(1, 8),
	     {},
	     "<p>one two</p><p>four five three</p>",
	     "range \"three\""},
	};
	for (const WordDrop& drop : drops) {
		SCOPED_TRACE(drop.what);
		OpenDoc(drop.body);
		// Taken before anything is selected or moved, as the state that a single undo has to bring
		// back.
		const std::string original = Body();
		// Selects the whole word around the character, and Drag then presses on that same
		// character, inside the selection.
		DoubleClick(At(0, drop.word));
		// Kept for the check after Undo, which must bring back this selection as well as the
		// markup.
		const std::string dragged = Selected();
		Drag({At(0, drop.word), drop.to}, drop.held);
		EXPECT_EQ(Body(), drop.expected);
		EXPECT_EQ(Selected(), drop.selected) << "the dropped text is selected";
		Undo();
		EXPECT_EQ(Body(), original) << "one undo takes back the whole drop";
		EXPECT_EQ(Selected(), dragged) << "and selects what was dragged";
		// Redo runs after the undo checks, so it starts from the original state and must arrive at
		// the same markup and selection as the drop itself.
		Redo();
		EXPECT_EQ(Body(), drop.expected);
		EXPECT_EQ(Selected(), drop.selected);
	}
}

TEST_F(DragTest, ARangeOverTwoTextsAndAnElementSplitsTheTextItIsDroppedIn)
{
	OpenDoc("<p>aa bb <em>cc</em> dd ee</p><p>xx yy</p>");
	ElementDisplayNode* paragraph = Shown(Child(0));
	auto* firstText = dynamic_cast<TextDisplayNode*>(paragraph->FirstChild());
	auto* lastText = dynamic_cast<TextDisplayNode*>(paragraph->LastChild());
	ASSERT_TRUE(firstText && lastText);
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		// The glyphs of a text are its words and spaces, not its letters. In "aa bb " number 2 is
		// the word bb, and in " dd ee" number 1 is dd, so the range starts and ends inside texts
		// and holds the whole element between them.
		director->SetSelection(new GlyphsSelection(GlyphRef(firstText, firstText->Glyphs()[2]),
		                                           GlyphRef(lastText, lastText->Glyphs()[1])));
	}
	ASSERT_EQ(Selected(), "range \"bb \"...\" dd\"");
	// Onto the right half of "xx": the space after it.
	Drag({At(0, 3), InBlock(1, 1)});
	// The blanks left on both sides of the gap shrink to one in "aa ee". The text "xx yy" has to
	// be split in two, because the element <em> can't lie inside a text: "xx bb " ends up before
	// it and " dd yy" after it.
	EXPECT_EQ(Body(), "<p>aa ee</p><p>xx bb <em>cc</em> dd yy</p>");
	EXPECT_EQ(Selected(), "range \"bb \"...\" dd\"");
	Undo();
	EXPECT_EQ(Body(), "<p>aa bb <em>cc</em> dd ee</p><p>xx yy</p>");
	EXPECT_EQ(Selected(), "range \"bb \"...\" dd\"");
}

TEST_F(DragTest, AnInlineElementMovesIntoAnotherText)
{
	OpenDoc("<p>one <em>two</em> three</p><p>four five</p>");
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		// The first child is the text "one ", so its next sibling is the element <em>. Its own
		// selection is asked for, which selects the element as a whole and not the glyphs in it.
		director->SetSelection(Shown(static_cast<Element*>(Child(0)->FirstChild()->NextSibling()))->GetSelection());
	}
	ASSERT_EQ(Selected(), "element <em>");
	Drag({At(0, 5), InBlock(1, 4)});
	EXPECT_EQ(Body(), "<p>one three</p><p>four <em>two</em> five</p>") << "one blank left at its place";
	EXPECT_EQ(Selected(), "range \"two\"") << "its content is selected";
	Undo();
	// Both blanks around the element must be back, though the move had left just one of them.
	EXPECT_EQ(Body(), "<p>one <em>two</em> three</p><p>four five</p>");
	EXPECT_EQ(Selected(), "element <em>");
	// Onto the blank beside it: it stays.
	Drag({At(0, 5), At(0, 8) + BPoint(2, 0)});
	EXPECT_EQ(Body(), "<p>one <em>two</em> three</p><p>four five</p>");
}

TEST_F(DragTest, BlocksDroppedBetweenBlocksMoveAndCopiesAreSelected)
{
	OpenDoc("<p>one</p><p>two</p><p>three</p>");
	// Remembered so that the test can tell a move, which puts the same element elsewhere, from a
	// copy that only looks alike.
	Element* third = Child(2);
	SelectBlock(2);
	// Over the upper half of the first paragraph: before it.
	Drag({InBlock(2, 1), InBlock(0, 1, 2)});
	EXPECT_EQ(Body(), "<p>three</p><p>one</p><p>two</p>");
	EXPECT_EQ(Selected(), "block <p>");
	EXPECT_EQ(Child(0), third) << "the element itself moved";
	Undo();
	EXPECT_EQ(Body(), "<p>one</p><p>two</p><p>three</p>");
	ASSERT_EQ(Selected(), "block <p>");
	// The selection after Undo must again be of the very element that was dragged, not just of
	// some paragraph in its place.
	EXPECT_EQ(static_cast<BlockElementSelection*>(Current())->GetElement(), third);

	// Selects the first two paragraphs as one run, so the copy has to keep them together and in
	// order.
	SelectBlocks(0, 1);
	// Ctrl held at the drop over the lower half of the last paragraph.
	Drag({InBlock(0, 1), InBlock(2, 1, 11)}, {0, Keys::optionModifier});
	EXPECT_EQ(Body(), "<p>one</p><p>two</p><p>three</p><p>one</p><p>two</p>");
	// The copies are the root's children 3 and 4. The selection must run from one to the other and
	// not stay on the originals, 0 and 1.
	auto* copies = dynamic_cast<BlocksSelection*>(Current());
	ASSERT_NE(copies, nullptr);
	EXPECT_EQ(copies->FirstNode(), Shown(Child(3)));
	EXPECT_EQ(copies->LastNode(), Shown(Child(4)));
	Undo();
	EXPECT_EQ(Body(), "<p>one</p><p>two</p><p>three</p>");
	Redo();
	EXPECT_EQ(Body(), "<p>one</p><p>two</p><p>three</p><p>one</p><p>two</p>");
}

TEST_F(DragTest, AParagraphsUpperHalfOffersTheDropBeforeItItsLowerHalfAfterIt)
{
	OpenDoc("<p>one</p><p>two</p><p>three</p>");
	SelectBlock(0);
	struct Place {
		BPoint point;
		// A place between blocks is named by the block before it. The upper half of "three" and
		// the gap above it therefore both give 1, the paragraph "two", and the lower half of
		// "three" gives 2.
		int after;  // the root child the drop follows, -1 for none
	} places[] = {
		{InBlock(2, 1, 2), 1},   // upper half of "three"
		{InBlock(2, 1, 11), 2},  // lower half of "three"
		{InBlock(2, 1, -4), 1},  // the gap above it
		{InBlock(1, 30, 3), 0},  // beside the text of "two", upper half
	};
	// The paragraph carried is the first one. The last point asks for the place right after it,
	// where it already lies, and that is still offered.
	for (const Place& place : places) {
		SCOPED_TRACE(std::to_string((int) place.point.x) + "," + std::to_string((int) place.point.y));
		std::unique_ptr<Destination> found = Find(place.point);
		auto* between = dynamic_cast<BetweenBlocksDestination*>(found.get());
		ASSERT_NE(between, nullptr);
		EXPECT_EQ(between->ParentBlock(), Shown(Doc()->DocumentElement()));
		EXPECT_EQ(between->AfterNode(), place.after < 0 ? nullptr : Shown(Child(place.after)));
	}
}

TEST_F(DragTest, AGlyphSelectionOverABlockOffersNoDropBetweenBlocks)
{
	OpenDoc("<p>one two</p><p>three</p><p>four</p>");
	// Selects a word, so the drag carries glyphs. These need a text to go into and have no place
	// directly between two paragraphs.
	DoubleClick(At(0, 1));
	ASSERT_EQ(Selected(), "range \"one\"");
	EXPECT_EQ(Find(InBlock(1, 1, -4)), nullptr) << "the gap between two paragraphs";
	EXPECT_EQ(Find(InBlock(2, 30)), nullptr) << "beside a paragraph's text";
	// "four" has no space to drop onto, so here the place lies between glyphs.
	std::unique_ptr<Destination> inText = Find(InBlock(2, 1));
	EXPECT_NE(dynamic_cast<BetweenGlyphsDestination*>(inText.get()), nullptr) << "in a text, between glyphs";
}

TEST_F(DragTest, ADropPointNotClearlyAboveOrBelowGetsALoopingArrow)
{
	OpenDoc("<p>one two three four five</p><p>six ten</p><p>seven eight</p>");
	DoubleClick(At(0, 5));
	// All three points lie on a space between two words, so each gives a SpaceDestination, and the
	// arrow starts from the word "two" in the first paragraph. One paragraph down is still too
	// near for a straight arrow, two are enough.
	struct Arrow {
		const char* what;
		BPoint point;
		bool loops;
		bool down;
	} arrows[] = {
		{"on the same line", InBlock(0, 18), true, false},
		{"on the next paragraph, 21 px lower", InBlock(1, 3), true, false},
		{"two paragraphs down", InBlock(2, 5), false, true},
	};
	for (const Arrow& arrow : arrows) {
		SCOPED_TRACE(arrow.what);
		std::unique_ptr<Destination> found = Find(arrow.point);
		auto* onSpace = dynamic_cast<SpaceDestination*>(found.get());
		ASSERT_NE(onSpace, nullptr);
		const InlineArrow& drawn = onSpace->Arrow();
		EXPECT_EQ(drawn.Loops(), arrow.loops);
		EXPECT_EQ(drawn.PointsDown(), arrow.down);
		// A looping arrow reaches below its end point by the height of the loop and the slop of
		// the line, and the bounds must include both. For the straight one the expected end, y - 6
		// + 11 - 5, comes to the height of the point itself.
		Rectangle bounds = onSpace->ArrowBounds();
		if (arrow.loops)
			EXPECT_EQ(bounds.bottom, drawn.End().y + InlineArrow::loopHeight + InlineArrow::lineSlop)
				<< "the loop hangs 16 px under the target line";
		else
			EXPECT_EQ(drawn.End().y, arrow.point.y - 6 + 11 - 5) << "a straight arrow points at the letters' middle";
		EXPECT_TRUE(bounds.Contains(drawn.Start()) && bounds.Contains(drawn.End()));
	}
}

TEST_F(DragTest, NothingIsOfferedInsideWhatTheDragCarries)
{
	OpenDoc("<div><p>a</p><p>b</p></div><p>c</p>");
	SelectBlock(0);
	// InBlock counts the paragraphs a, b and c as 0, 1 and 2, while the root has just two
	// children. This point is over the lower half of b, inside the division being dragged, so the
	// offer must move out to the division's own parent.
	std::unique_ptr<Destination> inside = Find(InBlock(1, 1, 11));
	auto* between = dynamic_cast<BetweenBlocksDestination*>(inside.get());
	ASSERT_NE(between, nullptr) << "over the division: beside it";
	EXPECT_EQ(between->ParentBlock(), Shown(Doc()->DocumentElement())) << "never between its own paragraphs";
	std::unique_ptr<Destination> below = Find(InBlock(2, 1, 11));
	EXPECT_NE(dynamic_cast<BetweenBlocksDestination*>(below.get()), nullptr) << "after the last paragraph";
}

TEST_F(DragTest, ARunOfBlocksIsNotOfferedItsOwnMiddle)
{
	OpenDoc("<p>a</p><p>b</p><p>c</p><p>d</p>");
	// Carries a, b and c together. The place after b lies between two blocks of the run, and
	// moving the run there would mean putting it inside itself.
	SelectBlocks(0, 2);
	EXPECT_EQ(Find(InBlock(1, 1, 11)), nullptr) << "after its second block";
	std::unique_ptr<Destination> after = Find(InBlock(3, 1, 11));
	EXPECT_NE(dynamic_cast<BetweenBlocksDestination*>(after.get()), nullptr) << "after the last paragraph";
}

TEST_F(DragTest, AMoveRightBesideItselfChangesNothing)
{
	OpenDoc("<p>one two three</p>");
	DoubleClick(At(0, 5));
	Drag({At(0, 5), At(0, 7) + BPoint(4, 0)});
	EXPECT_EQ(Body(), "<p>one two three</p>");
	// The word is dropped where it already stands. No step may be recorded for that, or the user's
	// next undo would seem to do nothing.
	EXPECT_FALSE(director->CanUndo());
}

TEST_F(DragTest, ADestinationRefusesASelectionOfAnotherKind)
{
	OpenDoc("<p>one two</p><p>three</p>");
	ElementDisplayNode* paragraph = Shown(Child(0));
	auto* text = dynamic_cast<TextDisplayNode*>(paragraph->FirstChild());
	ASSERT_NE(text, nullptr);
	auto* space = dynamic_cast<Space*>(text->Glyphs()[1]);
	ASSERT_NE(space, nullptr);
	SelectBlock(1);
	Selection* block = Current();
	// Gives back the message of the exception, or "none" if an action was made. The destinations
	// are built before the try block is entered, so they must accept any selection at first and
	// refuse it only in GetMoveAction.
	auto refusal = [](Destination&& destination) {
		try {
			delete destination.GetMoveAction();
		}
		catch (const InternalException& error) {
			string_slice description = error.Description();
			return std::string(description.begin(), description.end());
		}
		return std::string("none");
	};
	// A selected paragraph can't be put onto a space or between glyphs, so both destinations
	// inside a text refuse it.
	EXPECT_EQ(refusal(SpaceDestination(block, text, space)),
	          "SpaceDestination::MakeMoveAction: Invalid selection type.");
	EXPECT_EQ(refusal(BetweenGlyphsDestination(block, text, text->Glyphs()[0], space)),
	          "BetweenGlyphsDestination::MakeMoveAction: Invalid selection type.");
	// The selection fits this time, but the parent is the display node of the document, which has
	// no element that could take the blocks.
	EXPECT_EQ(refusal(BetweenBlocksDestination(block, director->GetDocDisplayNode(), nullptr)),
	          "BetweenBlocksDestination: parent is not an Element");
	// Now the other way round: glyphs are selected and the destination lies between blocks.
	// Current() is asked again, as the double click has made a new selection.
	DoubleClick(At(0, 1));
	EXPECT_EQ(refusal(BetweenBlocksDestination(Current(), Shown(Doc()->DocumentElement()), nullptr)),
	          "BetweenBlocksDestination: unhandled selection type.");
	// None of the refusals may have touched the document on the way.
	EXPECT_EQ(Body(), "<p>one two</p><p>three</p>");
}
