/*
 * Tests the actions that change characters: typing, deleting, copying, moving and splitting texts.
 * Many tests are about merging, where a performed edit may be taken into the step before it, so
 * they count undo steps and look into the first action of a run. Others do, undo and redo an edit,
 * comparing the document and the display each time. The tests for moves also check which run is
 * selected afterwards.
 */
#include "EditFixture.h"
#include "actions/AddCharsAction.h"
#include "actions/BackCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/CopyCharsAction.h"
#include "actions/DeleteCharsAction.h"
#include "actions/InsertSpaceAction.h"
#include "actions/MoveCharsAction.h"
#include "actions/NewTextAction.h"
#include "actions/SplitTextAction.h"
#include "foundation/InternalException.h"
#include "selection/GlyphsSelection.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

class TextActionTest : public EditTest {
protected:
	// The offsets below count in these texts: "quick" is 4 to 8 and "fox" 10 to 12 in the first,
	// and "dog" starts at 5 in the second.
	void SetUp() override { Show("<doc><p>the quick fox</p><p>lazy dog</p></doc>"); }

	Text* First() { return TextAt({0, 0}); }
	Text* Second() { return TextAt({1, 0}); }
	void Type(const char* chars, int offset) { Perform(new AddCharsAction(chars, First(), offset)); }
	// The offset is that of the character deleted and not of a caret behind it: Backspace(6)
	// removes what stands at 6.
	void Backspace(int offset) { Perform(new BackCharsAction(First(), offset, 1)); }
	std::string FirstData() { return std::string(First()->Data().data(), First()->Length()); }
};

TEST_F(TextActionTest, TypingRunIsOneUndoStep)
{
	auto* typed = new AddCharsAction("a", First(), 4);
	Perform(typed);
	// Joins the run because it starts where the run ends, 4 + 1 = 5. The first action stays in the
	// history and collects the characters, so typed can be asked about all three.
	Type("b", 5);
	Type("c", 6);
	EXPECT_EQ(typed->AtChar(), 4);
	EXPECT_EQ(std::string(typed->Chars().begin(), typed->Chars().end()), "abc");
	EXPECT_EQ(FirstData(), "the abcquick fox");
	ExpectDisplayFollowsDocument();

	Undo();
	EXPECT_EQ(FirstData(), "the quick fox");
	EXPECT_FALSE(director->CanUndo());
	ExpectDisplayFollowsDocument();
	Redo();
	EXPECT_EQ(FirstData(), "the abcquick fox");
}

TEST_F(TextActionTest, TypingElsewhereStartsANewStep)
{
	Type("a", 4);
	// The run ended at 5, so typing at 9 cannot join it. It lands between "c" and "k" of the text
	// as already changed.
	Type("b", 9);
	EXPECT_EQ(FirstData(), "the aquicbk fox");
	Undo();
	EXPECT_EQ(FirstData(), "the aquick fox");
	EXPECT_TRUE(director->CanUndo());
}

TEST_F(TextActionTest, TypingInAnotherTextStartsANewStep)
{
	Type("a", 0);
	// By its offset this would continue the run, 0 + 1 = 1, but it goes into another text.
	Perform(new AddCharsAction("b", Second(), 1));
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>athe quick fox</p><p>lazy dog</p></doc>");
}

TEST_F(TextActionTest, SavingEndsATypingRun)
{
	Type("a", 4);
	// Without this break the undo would take back "ab" at once and jump past the saved state. As
	// it is, the first undo reaches that state and the second leaves it.
	director->Save();
	Type("b", 5);
	EXPECT_EQ(FirstData(), "the abquick fox");
	Undo();
	EXPECT_EQ(FirstData(), "the aquick fox");
	EXPECT_FALSE(director->IsDirty());
	Undo();
	EXPECT_EQ(FirstData(), "the quick fox");
	EXPECT_TRUE(director->IsDirty());
}

TEST_F(TextActionTest, BackspacingOverTypingShortensIt)
{
	auto* typed = new AddCharsAction("ab", First(), 4);
	Perform(typed);
	Type("c", 6);
	// Removes "c", the last character of the run, so the typing shrinks from three to two and no
	// deletion is recorded.
	Backspace(6);
	EXPECT_EQ(typed->Length(), 2);
	EXPECT_EQ(FirstData(), "the abquick fox");
	Undo();
	EXPECT_EQ(FirstData(), "the quick fox");
}

TEST_F(TextActionTest, TypingThenBackspacingItAllLeavesNoStep)
{
	Type("x", 0);
	Perform(new AddCharsAction("y", First(), 1));
	// Takes "y" and then "x" from the end of the run. Once the run is empty its step goes too, and
	// the document counts as unchanged.
	Backspace(1);
	Backspace(0);
	EXPECT_FALSE(director->CanUndo());
	EXPECT_FALSE(director->IsDirty());
	EXPECT_EQ(FirstData(), "the quick fox");
	ExpectDisplayFollowsDocument();
}

TEST_F(TextActionTest, BackspacingPastTypingIsANewStep)
{
	Type("x", 4);
	// Deletes the space before the typed letter: not part of the typing.
	Backspace(3);
	EXPECT_EQ(FirstData(), "thexquick fox");
	Undo();
	EXPECT_EQ(FirstData(), "the xquick fox");
	Undo();
	EXPECT_EQ(FirstData(), "the quick fox");
}

TEST_F(TextActionTest, BackspacesMergeInDocumentOrder)
{
	// Three backspaces from offset 10.
	auto* first = new BackCharsAction(First(), 9, 1);
	Perform(first);
	Backspace(8);
	Backspace(7);
	EXPECT_EQ(first->WhichChar(), 7);
	// The space at 9 went first, then "k" at 8 and "c" at 7. Each later deletion is put in front,
	// so that undo can insert the whole run at 7.
	EXPECT_EQ(std::string(first->DeletedChars().begin(), first->DeletedChars().end()), "ck ");
	EXPECT_EQ(FirstData(), "the quifox");
	Undo();
	EXPECT_EQ(FirstData(), "the quick fox");
	EXPECT_FALSE(director->CanUndo());
}

TEST_F(TextActionTest, ForwardDeletesMerge)
{
	auto* first = new BackCharsAction(First(), 4, 1);
	Perform(first);
	// Each deletion moves the next character to offset 4, so an equal offset means deleting
	// forward. The characters are added at the end: "q", "u", "i".
	Backspace(4);
	Backspace(4);
	EXPECT_EQ(first->WhichChar(), 4);
	EXPECT_EQ(std::string(first->DeletedChars().begin(), first->DeletedChars().end()), "qui");
	EXPECT_EQ(FirstData(), "the ck fox");
	Undo();
	EXPECT_EQ(FirstData(), "the quick fox");
	ExpectDisplayFollowsDocument();
}

TEST_F(TextActionTest, DeletionsAwayFromEachOtherAreSeparateSteps)
{
	Backspace(10);
	// Deletes "e" at 2, which neither ends at 10 nor starts there, so it does not join the
	// deletion of "f".
	Backspace(2);
	EXPECT_EQ(FirstData(), "th quick ox");
	Undo();
	EXPECT_EQ(FirstData(), "the quick ox");
}

TEST(BackCharsReading, OneMeansOneWholeCharacter)
{
	struct Case {
		const char* text;
		int offset;
		int count;
		const char* deleted;
	};
	const Case cases[] = {
		{"a\xC3\xA9z", 1, 1, "\xC3\xA9"},                 // two-byte é
		{"a\xE2\x82\xACz", 1, 1, "\xE2\x82\xAC"},         // three-byte €
		{"\xF0\x9F\x98\x80z", 0, 1, "\xF0\x9F\x98\x80"},  // four-byte emoji
		{"ab", 0, 2, "ab"},                               // other counts are bytes
		{"a\xC3", 1, 1, "\xC3"},                          // cut short at the end
		{"ab", 2, 1, ""},                                 // nothing past the end
	};
	for (const Case& c : cases) {
		Text* text = Document::CreateTextNode(c.text);
		// The characters are read in the constructor, so no director is needed and the action is
		// never done.
		BackCharsAction action(text, c.offset, c.count);
		EXPECT_EQ(std::string(action.DeletedChars().begin(), action.DeletedChars().end()), c.deleted) << c.text;
		delete text;
	}
}

TEST_F(TextActionTest, BackspaceAcrossAMultiByteCharacter)
{
	Show("<doc><p>caf\xC3\xA9!</p></doc>");
	Text* text = First();
	// The é takes up bytes 3 and 4, and the count of 1 removes both.
	Perform(new BackCharsAction(text, 3, 1));
	EXPECT_EQ(Xml(), "<doc><p>caf!</p></doc>");
	ExpectDisplayFollowsDocument();
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>caf\xC3\xA9!</p></doc>");
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>caf!</p></doc>");
}

TEST_F(TextActionTest, SplittingATextAndJoiningItAgain)
{
	Show("<doc><p>hello</p></doc>");
	Text* text = First();
	auto* split = new SplitTextAction(text, 2);
	Perform(split);
	Text* tail = split->GetNewText();
	EXPECT_EQ(text->NextSibling(), tail);
	EXPECT_EQ(Xml(text), "he");
	EXPECT_EQ(Xml(tail), "llo");
	ExpectDisplayFollowsDocument();

	Undo();
	EXPECT_EQ(Xml(), "<doc><p>hello</p></doc>");
	EXPECT_EQ(tail->ParentNode(), nullptr);
	// Undo moves the characters back into the first text and takes the emptied node out of the
	// document. The action keeps that node, and redo puts the same one in again.
	EXPECT_EQ(tail->Length(), 0u);
	ExpectDisplayFollowsDocument();

	Redo();
	EXPECT_EQ(text->NextSibling(), tail);
	EXPECT_EQ(Xml(tail), "llo");
}

TEST_F(TextActionTest, SplittingAtTheEndInsertsAnEmptyText)
{
	Show("<doc><p>hello</p></doc>");
	// The offset equals the length. A new text is still inserted, so callers find a node after the
	// first one here as well.
	auto* split = new SplitTextAction(First(), 5);
	Perform(split);
	EXPECT_EQ(First()->NextSibling(), split->GetNewText());
	EXPECT_EQ(split->GetNewText()->Length(), 0u);
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>hello</p></doc>");
}

// Do, undo and do again of the actions that leave the selection alone.
TEST_F(TextActionTest, PlainTextEditsDoUndoAndRedo)
{
	struct Case {
		const char* name;
		// A function and not a ready action, because each action has to be built on the document
		// as it is when its turn comes.
		std::function<Action*()> make;
		const char* done;
	};
	// For a move the numbers are source offset, length, target offset and the bytes replaced
	// there, then whether to add a space before, a space after, and whether to select. Target
	// offsets count in the text before the run is taken out: moving "the" to 13 means the end of
	// "the quick fox", and the space before it gives " quick fox the".
	const std::vector<Case> cases = {
		{"delete", [this] { return new DeleteCharsAction(First(), 4, 6); }, "<doc><p>the fox</p><p>lazy dog</p></doc>"},
		{"copy", [this] { return new CopyCharsAction(First(), 4, 6, Second(), 5); },
	     "<doc><p>the quick fox</p><p>lazy quick dog</p></doc>"},
		{"copy within", [this] { return new CopyCharsAction(First(), 10, 3, First(), 0); },
	     "<doc><p>foxthe quick fox</p><p>lazy dog</p></doc>"},
		{"space", [this] { return new InsertSpaceAction(Second(), 4); },
	     "<doc><p>the quick fox</p><p>lazy  dog</p></doc>"},
		{"move across", [this] { return new MoveCharsAction(First(), 4, 5, Second(), 4, 0, true, false, false); },
	     "<doc><p>the  fox</p><p>lazy quick dog</p></doc>"},
		{"move back, replacing",
	     [this] { return new MoveCharsAction(First(), 10, 3, First(), 0, 3, false, false, false); },
	     "<doc><p>fox quick </p><p>lazy dog</p></doc>"},
		{"move forward, spaced",
	     [this] { return new MoveCharsAction(First(), 0, 3, First(), 13, 0, true, false, false); },
	     "<doc><p> quick fox the</p><p>lazy dog</p></doc>"},
		{"move forward, replacing",
	     [this] { return new MoveCharsAction(First(), 0, 3, First(), 10, 3, false, true, false); },
	     "<doc><p> quick the </p><p>lazy dog</p></doc>"},
	};
	const std::string original = Xml();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Perform(c.make());
		EXPECT_EQ(Xml(), c.done);
		ExpectDisplayFollowsDocument();
		Undo();
		EXPECT_EQ(Xml(), original);
		ExpectDisplayFollowsDocument();
		Redo();
		EXPECT_EQ(Xml(), c.done);
		// Gives the next row the original document again, since the offsets in the table are meant
		// for it.
		Undo();
	}
}

// A dragged run stays selected where it lands, from its first to its last
// glyph that is not a space; undoing selects it back where it came from.
TEST_F(TextActionTest, AMoveThatSelectsSelectsTheMovedRun)
{
	// Writes the selection as its text and the offsets of its first and last glyph. A word is one
	// glyph here, so "quick" alone reads as 5..5.
	auto selected = [this] {
		auto* range = dynamic_cast<GlyphsSelection*>(director->GetSelection());
		if (!range)
			return std::string("none");
		GlyphRef first = range->FirstGlyph();
		GlyphRef last = range->LastGlyph();
		auto at = [](GlyphRef ref) { return std::to_string(ref.GetTextNode()->OffsetOfGlyph(ref.GetGlyph())); };
		return std::string(first.GetTextNode()->GetText() == First() ? "first " : "second ") + at(first) + ".." +
		       at(last);
	};
	// "quick " with its space, put before "dog" with a space after it.
	Perform(new MoveCharsAction(First(), 4, 6, Second(), 5, 0, false, true, true));
	// The run brings its own space and another is added after it, hence two before "dog". The
	// selection covers just the word at 5.
	EXPECT_EQ(Xml(), "<doc><p>the fox</p><p>lazy quick  dog</p></doc>");
	EXPECT_EQ(selected(), "second 5..5");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>the quick fox</p><p>lazy dog</p></doc>");
	EXPECT_EQ(selected(), "first 4..4");
	Redo();
	EXPECT_EQ(selected(), "second 5..5");
	// Within one text, "fox" over "the".
	Undo();
	Perform(new MoveCharsAction(First(), 10, 3, First(), 0, 3, false, false, true));
	EXPECT_EQ(Xml(), "<doc><p>fox quick </p><p>lazy dog</p></doc>");
	// "fox" replaces the three bytes of "the" and is selected at 0. Undoing selects it at 10,
	// where it came from.
	EXPECT_EQ(selected(), "first 0..0");
	Undo();
	EXPECT_EQ(selected(), "first 10..10");
	// Without select the selection is only dropped.
	Perform(new MoveCharsAction(First(), 0, 3, Second(), 0, 0, false, true, false));
	EXPECT_EQ(selected(), "none");
	// To a text that is not shown there is nothing to select: the move is
	// refused before it changes anything.
	Undo();
	std::unique_ptr<Text> outside(Doc()->CreateTextNode("xyz"));
	// Called directly and not through Perform, so the refused move never enters the history. It is
	// declared after the text it points to and is therefore destroyed first.
	MoveCharsAction toOutside(First(), 0, 3, outside.get(), 0, 0, false, false, true);
	EXPECT_THROW(toOutside.Do(director.get()), InternalException);
	EXPECT_EQ(Xml(), "<doc><p>the quick fox</p><p>lazy dog</p></doc>");
	EXPECT_EQ(FirstData(), "the quick fox");
	EXPECT_EQ(std::string(outside->Data().data(), outside->Length()), "xyz");
}

TEST_F(TextActionTest, AnUndoneNewTextIsFreedWithItsAction)
{
	// The leak checker sees the text if the action keeps it.
	auto* made = new NewTextAction(Doc());
	// The text exists as soon as the action is built. The action is never done, so the text is
	// still outside the document when the action is deleted.
	EXPECT_EQ(made->GetText()->Length(), 0u);
	delete made;
}

}  // namespace
