/*
 * Checks where the selection ends up after actions are done, undone and redone, alone and inside
 * composites. Most tests place a caret, perform an edit and compare the caret's text node and byte
 * offset with what is expected. In the composites a restoring step comes first, to catch the
 * selection before the document changes, and a step that selects a point comes last. Texts are
 * compared by pointer, so the tests also show that undo brings back the same nodes and not copies
 * of them.
 */
#include "EditFixture.h"
#include "actions/AddCharsAction.h"
#include "actions/BackCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/DeleteCharsAction.h"
#include "actions/MergeElementsAction.h"
#include "actions/MoveCharsAction.h"
#include "actions/NewLeafBlockAction.h"
#include "actions/RestoreBetweenWordsSelectionAction.h"
#include "actions/RestorePointSelectionAction.h"
#include "actions/RestoreSelectionAction.h"
#include "actions/SelectPointAction.h"
#include "actions/SplitElementAction.h"
#include "actions/SplitTextAction.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"
#include "selection/BetweenWordsSelection.h"
#include "selection/PointSelection.h"

#include <utility>

namespace {

class SelectionActionTest : public EditTest {
protected:
	// The offsets used below count in these texts: in "one   two" the spaces are bytes 3 to 5 and
	// "two" starts at 6, while "three" ends at 5.
	void SetUp() override { Show("<doc><p>one   two</p><p>three</p></doc>"); }

	// The caret's text and byte offset; a null text when there is no caret.
	std::pair<Text*, unsigned long> Caret()
	{
		auto* caret = dynamic_cast<PointSelection*>(director->GetSelection());
		if (!caret)
			return {nullptr, 0};
		return {caret->GetTextNode()->GetText(), caret->CaretOffset()};
	}
	// Gives the expected value the same pair type as Caret(), so that the two can be compared
	// directly.
	std::pair<Text*, unsigned long> CaretAt(Text* text, unsigned long offset) { return {text, offset}; }
	void PlaceCaret(Text* text, unsigned long offset)
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(CaretPlacement(text, offset));
	}
	Selection* CaretPlacement(Text* text, unsigned long offset)
	{
		auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
		// Null when the text has no text display node, as for a text outside the document.
		return display ? display->GetSelectionAtOffset((int) offset) : nullptr;
	}
	// What a caret's Return in the middle of a text performs.
	CompositeAction* Return(Text* text, unsigned long offset, Element* block)
	{
		// The order matters: the selection is recorded while the text is whole, then the text is
		// cut, and then the block is split after the text, which by now holds just the first half.
		auto* composite = new CompositeAction;
		composite->AddAction(new RestoreSelectionAction(nullptr));
		composite->AddAction(new SplitTextAction(text, offset));
		composite->AddAction(new SplitElementAction(block, text));
		return composite;
	}

	// The path is followed again at each call, so after a structure change this may give another
	// node or none. Tests that need the same node across such a change keep the pointer.
	Text* First() { return TextAt({0, 0}); }
	Text* Second() { return TextAt({1, 0}); }
};

TEST_F(SelectionActionTest, SelectPointSetsAndClearsTheCaret)
{
	Perform(new SelectPointAction(Second(), 2));
	EXPECT_EQ(Caret(), CaretAt(Second(), 2));
	Undo();
	EXPECT_EQ(director->GetSelection(), nullptr);
	Redo();
	EXPECT_EQ(Caret(), CaretAt(Second(), 2));
}

TEST_F(SelectionActionTest, ACaretIsOnlyPlacedInAShownText)
{
	Show("<doc><p>shown</p></doc>");
	Text* loose = Document::CreateTextNode("loose");
	Perform(new SelectPointAction(loose, 1));
	EXPECT_EQ(director->GetSelection(), nullptr);
	// The undo history holds an action that points to the loose text, so the director goes before
	// the text is deleted.
	director.reset();
	delete loose;
}

TEST_F(SelectionActionTest, TypingAndDeletingLeaveTheCaretWhereTheEditEnds)
{
	// Two bytes typed at 1 put the caret at 3. Undoing puts it back to 1, where the typing began.
	Perform(new AddCharsAction("ab", Second(), 1));
	EXPECT_EQ(Caret(), CaretAt(Second(), 3));
	Undo();
	EXPECT_EQ(Caret(), CaretAt(Second(), 1));
	Redo();
	Perform(new BackCharsAction(Second(), 3, 1));
	EXPECT_EQ(Caret(), CaretAt(Second(), 3));
	Perform(new BackCharsAction(Second(), 2, 1));
	EXPECT_EQ(Caret(), CaretAt(Second(), 2));
	// The two deletions took "h" at 3 and then "b" at 2 and count as one step. Undoing puts "bh"
	// back at 2, and the caret goes after it: 2 + 2 = 4.
	Undo();
	EXPECT_EQ(Caret(), CaretAt(Second(), 4));
	EXPECT_EQ(Xml(Second()), "tabhree");
}

TEST_F(SelectionActionTest, UndoingAReturnBringsTheCaretBackToItsByteOffset)
{
	PlaceCaret(First(), 2);
	// Kept because the cut leaves "on" in this node and moves "e   two" to a new one. After undo
	// the same node must hold the whole text and the caret.
	Text* text = First();
	Perform(Return(text, 2, ElementAt({0})));
	EXPECT_EQ(Xml(), "<doc><p>on</p><p>e   two</p><p>three</p></doc>");
	// The caret starts the second half.
	EXPECT_EQ(Caret(), CaretAt(TextAt({1, 0}), 0));

	Undo();
	EXPECT_EQ(Caret(), CaretAt(text, 2));
	Redo();
	EXPECT_EQ(Caret(), CaretAt(TextAt({1, 0}), 0));
	Undo();
	EXPECT_EQ(Caret(), CaretAt(text, 2));
}

TEST_F(SelectionActionTest, AnEditMadeWithoutASelectionUndoesToNone)
{
	// No caret was placed before, though the split itself puts one at the start of the second
	// half. Undo has to take that one away too.
	Perform(Return(First(), 2, ElementAt({0})));
	Undo();
	EXPECT_EQ(director->GetSelection(), nullptr);
}

TEST_F(SelectionActionTest, ACaretOnASpaceComesBackOnTheSpace)
{
	// Inside the run of spaces: the caret stands between the words.
	PlaceCaret(First(), 4);
	ASSERT_NE(dynamic_cast<BetweenWordsSelection*>(director->GetSelection()), nullptr);
	// The edit is in the other paragraph, so the text the caret stood in keeps its characters.
	Perform(Return(Second(), 2, ElementAt({1})));
	Undo();
	auto* caret = dynamic_cast<BetweenWordsSelection*>(director->GetSelection());
	ASSERT_NE(caret, nullptr);
	EXPECT_EQ(caret->GetTextNode()->GetText(), First());
	// The caret was asked for at 4, in the middle of the spaces, and it reports 3, where the run
	// of spaces begins.
	EXPECT_EQ(caret->CaretOffset(), 3u);
}

TEST_F(SelectionActionTest, RestoreActionsClearWhenDoneAndSelectWhenUndone)
{
	PlaceCaret(First(), 1);
	// The actions in this test live on the stack and are called directly, so they never enter the
	// undo history.
	RestorePointSelectionAction point(Second(), 4);
	point.Do(director.get());
	EXPECT_EQ(director->GetSelection(), nullptr);
	point.Undo(director.get());
	EXPECT_EQ(Caret(), CaretAt(Second(), 4));

	RestoreBetweenWordsSelectionAction words(First(), 3);
	words.Do(director.get());
	EXPECT_EQ(director->GetSelection(), nullptr);
	words.Undo(director.get());
	EXPECT_NE(dynamic_cast<BetweenWordsSelection*>(director->GetSelection()), nullptr);

	// No space there any more: an internal error, not a wrong caret.
	RestoreBetweenWordsSelectionAction noSpace(First(), 0);
	// Offset 0 of "one   two" is the letter "o", so there is no space to stand on.
	EXPECT_THROW(noSpace.Undo(director.get()), InternalException);
}

TEST_F(SelectionActionTest, MergeAtTheStartOfABlockLeavesTheCaretAtItsText)
{
	// The pointer is kept because the second paragraph is gone after the merge and its path leads
	// nowhere.
	Text* moved = Second();
	PlaceCaret(moved, 0);
	auto* composite = new CompositeAction;
	composite->AddAction(new RestoreSelectionAction(nullptr));
	composite->AddAction(new MergeElementsAction(ElementAt({1})));
	composite->AddAction(new SelectPointAction(moved, 0));
	Perform(composite);
	EXPECT_EQ(Xml(), "<doc><p>one   twothree</p></doc>");
	// The merge moves the text node itself and does not join it to "one   two". The caret is
	// therefore at 0 of the moved text and not at 9 of a longer one.
	EXPECT_EQ(Caret(), CaretAt(moved, 0));
	ExpectDisplayFollowsDocument();
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>one   two</p><p>three</p></doc>");
	EXPECT_EQ(Caret(), CaretAt(moved, 0));
	ExpectDisplayFollowsDocument();
}

TEST_F(SelectionActionTest, ANewLeafBlockTakesTheCaret)
{
	PlaceCaret(Second(), 5);
	auto* composite = new CompositeAction;
	composite->AddAction(new RestoreSelectionAction(nullptr));
	// The pointer is kept to ask for the new text later. The action itself belongs to the
	// composite from the next line on.
	auto* block = new NewLeafBlockAction(ElementAt({1}), "");
	composite->AddAction(block);
	Perform(composite);
	EXPECT_EQ(Caret(), CaretAt(block->GetNewText(), 0));
	// Typing goes into the new block.
	Perform(new AddCharsAction("x", block->GetNewText(), 0));
	EXPECT_EQ(Xml(), "<doc><p>one   two</p><p>three</p><p>x</p></doc>");
	// The first undo takes back the typed "x", the second the new block, since typing does not
	// join the composite before it.
	Undo();
	Undo();
	EXPECT_EQ(Caret(), CaretAt(Second(), 5));
	EXPECT_EQ(Xml(), "<doc><p>one   two</p><p>three</p></doc>");
}

TEST_F(SelectionActionTest, AFailedStepLeavesTheDocumentAsItWas)
{
	PlaceCaret(Second(), 5);
	auto* composite = new CompositeAction;
	composite->AddAction(new RestoreSelectionAction(nullptr));
	composite->AddAction(new MergeElementsAction(ElementAt({1})));
	// No text to put the caret in: an internal error after the merge.
	composite->AddAction(new SelectPointAction(nullptr, 0));
	EXPECT_THROW(Perform(composite), InternalException);
	// The merge had already been carried out when the last step threw, so it must have been
	// undone. The failed composite leaves no undo step either.
	EXPECT_EQ(Xml(), "<doc><p>one   two</p><p>three</p></doc>");
	EXPECT_EQ(Caret(), CaretAt(Second(), 5));
	EXPECT_FALSE(director->CanUndo());
	ExpectDisplayFollowsDocument();
}

// A caret stands on glyphs that any change to its text rebuilds: every
// action drops it before changing the text, done or undone, so that
// nothing reads a caret whose glyphs are gone (the address checker sees
// it when one does).
TEST_F(SelectionActionTest, TextChangesDropTheCaretStandingInTheText)
{
	PlaceCaret(First(), 5);
	// Deleting "one " leaves "  two", so the caret placed next at 2 stands before "t". Undo then
	// changes the text under that caret.
	Perform(new DeleteCharsAction(First(), 0, 4));
	EXPECT_EQ(director->GetSelection(), nullptr);
	PlaceCaret(First(), 2);
	Undo();
	EXPECT_EQ(director->GetSelection(), nullptr);
	PlaceCaret(First(), 6);
	// The wrapper remembers the caret at 6. The next caret is put into the text that received
	// "one", because undoing the move changes that text as well.
	Perform(new RestoreSelectionAction(new MoveCharsAction(First(), 0, 3, Second(), 0, 0, false, true, false)));
	PlaceCaret(Second(), 1);
	Undo();
	EXPECT_EQ(Caret(), CaretAt(First(), 6));
	EXPECT_EQ(Xml(), "<doc><p>one   two</p><p>three</p></doc>");
}

}  // namespace
