#include "RangeFixture.h"

#include "foundation/InternalException.h"

// Keys, typing, pasting, wrapping and renaming on ranges and inline
// elements, each undone and redone with its selection.
class RangeEditTest : public RangeTest {
protected:
	void Deselect()
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(nullptr);
	}
	// Selects the run from the glyph at the first point to the one at the
	// second, as a double click and a shift-click do.
	void SelectRun(BPoint from, BPoint to)
	{
		Deselect();
		Click(from);
		Click(from, 2);
		if (to.x != from.x || to.y != from.y)
			ShiftClick(to);
	}
	// Double clicks at the point until an inline element is selected (the
	// next one would go on to the block around it).
	void SelectElementAt(BPoint point)
	{
		Deselect();
		Click(point);
		for (int i = 0; i < 4 && !dynamic_cast<InlineElementSelection*>(Current()); i++)
			Click(point, 2);
	}
};

TEST_F(RangeEditTest, DeletingARangeLeavesTheCaretWhereItBegan)
{
	//          0         1         2
	//          0123456789012345678901234
	Open("<doc><p>aaa bbb ccc <em>ddd</em> eee</p></doc>");
	struct Case {
		const char* name;
		BPoint from, to;
		string_slice key;
		const char* xml;
		const char* caret;
	} cases[] = {
		{"one text", At(0, 4), At(0, 8), "\b", "<doc><p>aaa  <em>ddd</em> eee</p></doc>", "words 3 [ ]"},
		{"over an element", At(0, 4), At(0, 18), Keys::DelKey, "<doc><p>aaa </p></doc>", "glyphs 4 [ |]"},
	};
	std::string original = Xml();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		SelectRun(c.from, c.to);
		std::string range = Selected();
		ASSERT_EQ(range.rfind("range", 0), 0u) << range;
		Key(c.key);
		EXPECT_EQ(Xml(), c.xml);
		EXPECT_EQ(Selected(), c.caret);
		Undo();
		EXPECT_EQ(Xml(), original);
		EXPECT_EQ(Selected(), range) << "undo brings the range back";
		Redo();
		EXPECT_EQ(Selected(), c.caret);
		Undo();
		EXPECT_EQ(Selected(), range);
	}
}

TEST_F(RangeEditTest, BackspaceOnAnInlineElementRemovesItAndUndoSelectsItAgain)
{
	Open("<doc><p>One <em>big</em> dog</p></doc>");
	SelectElementAt(At(0, 5));
	ASSERT_EQ(Selected(), "element <em>");
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>One  dog</p></doc>");
	EXPECT_EQ(Selected(), "none");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>One <em>big</em> dog</p></doc>");
	EXPECT_EQ(Selected(), "element <em>");
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>One  dog</p></doc>");
}

TEST_F(RangeEditTest, TypingOverARangeReplacesItAndGoesOnAsOneStep)
{
	//          0         1         2
	//          0123456789012345678901234
	Open("<doc><p>aaa bbb ccc <em>ddd</em> eee</p></doc>");
	struct Case {
		const char* name;
		BPoint from, to;
		const char* xml;
	} cases[] = {
		{"within one text", At(0, 4), At(0, 8), "<doc><p>aaa XY <em>ddd</em> eee</p></doc>"},
		// The end inside the element takes the element with it.
		{"into an element", At(0, 4), At(0, 12), "<doc><p>aaa XY eee</p></doc>"},
		{"out of an element", At(0, 12), At(0, 18), "<doc><p>aaa bbb ccc XY</p></doc>"},
	};
	std::string original = Xml();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		SelectRun(c.from, c.to);
		std::string range = Selected();
		ASSERT_EQ(range.rfind("range", 0), 0u) << range;
		Type("XY");
		EXPECT_EQ(Xml(), c.xml);
		EXPECT_EQ(Selected().substr(0, 6), "glyphs") << "the caret stands after the typing";
		Undo();
		EXPECT_EQ(Xml(), original) << "the range and the typing after it are one step";
		EXPECT_EQ(Selected(), range);
		Redo();
		EXPECT_EQ(Xml(), c.xml);
		Undo();
	}
}

TEST_F(RangeEditTest, TypingOverARangeBetweenTwoElementsPutsTheTextWhereTheyStood)
{
	//          0         1         2
	//          012345678901234567890
	Open("<doc><p>a <em>bb cc</em> d <b>ee ff</b> g</p></doc>");
	std::string original = Xml();
	// From the text between the two elements the range takes each whole.
	SelectRun(At(0, 8), At(0, 11));
	ShiftClick(At(0, 2));
	ASSERT_EQ(Selected(), "range \"bb cc\"...\"ee ff\"");
	Type("XY");
	EXPECT_EQ(Xml(), "<doc><p>a XY g</p></doc>");
	EXPECT_EQ(Selected(), "glyphs 2 [XY|]");
	Undo();
	EXPECT_EQ(Xml(), original);
	EXPECT_EQ(Selected(), "range \"bb cc\"...\"ee ff\"");
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>a XY g</p></doc>");
	EXPECT_EQ(Selected(), "glyphs 2 [XY|]");
	// Deleting such a range leaves no caret: no text of the range is left.
	Undo();
	ASSERT_EQ(Selected(), "range \"bb cc\"...\"ee ff\"");
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>a  g</p></doc>");
	EXPECT_EQ(Selected(), "none");
	Undo();
	EXPECT_EQ(Xml(), original);
}

TEST_F(RangeEditTest, TypingOrPastingOnAnInlineElementReplacesItsContent)
{
	Open("<doc><p>One <em>big <b>red</b></em> dog</p></doc>");
	SelectElementAt(At(0, 5));
	ASSERT_EQ(Selected(), "element <em>");
	Type("hu");
	EXPECT_EQ(Xml(), "<doc><p>One <em>hu</em> dog</p></doc>");
	EXPECT_EQ(Selected(), "glyphs 2 [hu|]");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>One <em>big <b>red</b></em> dog</p></doc>");
	EXPECT_EQ(Selected(), "element <em>");
	platform.SetClipboardText("x < y");
	director->Paste();
	EXPECT_EQ(Xml(), "<doc><p>One <em>x &lt; y</em> dog</p></doc>");
	Undo();
	EXPECT_EQ(Selected(), "element <em>");
}

TEST_F(RangeEditTest, PastingOverARangeReplacesItWithPlainCharacters)
{
	Open("<doc><p>Hello big world</p></doc>");
	SelectRun(At(0, 6), At(0, 6));
	ASSERT_EQ(Selected(), "range \"big\"");
	platform.SetClipboardText("<b>huge</b>");
	director->Paste();
	EXPECT_EQ(Xml(), "<doc><p>Hello &lt;b&gt;huge&lt;/b&gt; world</p></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>Hello big world</p></doc>");
	EXPECT_EQ(Selected(), "range \"big\"");
}

TEST_F(RangeEditTest, ArrowsLeaveARangeAtItsEndsAndReturnDoesNothing)
{
	Open("<doc><p>One <em>big</em> red dog</p></doc>");
	SelectRun(At(0, 8), At(0, 8));
	ASSERT_EQ(Selected(), "range \"red\"");
	Key("\n");
	EXPECT_EQ(Selected(), "range \"red\"");
	EXPECT_EQ(Xml(), "<doc><p>One <em>big</em> red dog</p></doc>");
	Key(Keys::LeftArrowKey);
	EXPECT_EQ(Selected(), "glyphs 1 [ |red]");
	SelectRun(At(0, 8), At(0, 8));
	Key(Keys::RightArrowKey);
	EXPECT_EQ(Selected(), "glyphs 4 [red| ]");
	// An element: the caret at the start or the end of its content.
	SelectElementAt(At(0, 5));
	ASSERT_EQ(Selected(), "element <em>");
	Key("\n");
	EXPECT_EQ(Selected(), "element <em>");
	Key(Keys::RightArrowKey);
	EXPECT_EQ(Selected(), "glyphs 3 [big|]");
	SelectElementAt(At(0, 5));
	Key(Keys::LeftArrowKey);
	EXPECT_EQ(Selected(), "glyphs 0 [|big]");
}

TEST_F(RangeEditTest, ATypedTagNameWrapsARangeInANewElement)
{
	Open("<doc><p>Hello big world</p></doc>");
	SelectRun(At(0, 6), At(0, 6));
	auto* range = dynamic_cast<GlyphsSelection*>(Current());
	ASSERT_NE(range, nullptr);
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		range->TagNameChanged("b", director.get());
	}
	director->ClearDeletedSelections();
	EXPECT_EQ(Xml(), "<doc><p>Hello <b>big</b> world</p></doc>");
	EXPECT_EQ(Selected(), "element <b>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>Hello big world</p></doc>");
	EXPECT_EQ(Selected(), "range \"big\"");
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>Hello <b>big</b> world</p></doc>");
	EXPECT_EQ(Selected(), "element <b>");
}

TEST_F(RangeEditTest, ARangeOverAnElementIsNotWrappedAndTheUserIsTold)
{
	Open("<doc><p>One <em>big</em> dog</p></doc>");
	// Up to the element, not beyond: a run over the whole paragraph would be
	// the paragraph.
	SelectRun(At(0, 0), At(0, 5));
	auto* range = dynamic_cast<GlyphsSelection*>(Current());
	ASSERT_NE(range, nullptr);
	ASSERT_TRUE(range->HasEmbeddedElement());
	range->TagNameChanged("b", director.get());
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].text,
	          "Making a new element from a GlyphsSelection with an embedded element is Coming Soon!");
	EXPECT_EQ(Xml(), "<doc><p>One <em>big</em> dog</p></doc>");
	EXPECT_FALSE(director->CanUndo());
	EXPECT_EQ(Current(), range);
}

TEST_F(RangeEditTest, ATypedTagNameRenamesAnInlineElementWithoutItsAttributes)
{
	Open("<doc><p>One <em class='x'>big</em> dog</p></doc>");
	SelectElementAt(At(0, 5));
	auto* element = dynamic_cast<InlineElementSelection*>(Current());
	ASSERT_NE(element, nullptr);
	EXPECT_EQ(Str(element->TagName()), "em");
	// The same name, or none, changes nothing.
	element->TagNameChanged("em", director.get());
	element->TagNameChanged("", director.get());
	EXPECT_FALSE(director->CanUndo());
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		element->TagNameChanged("b", director.get());
	}
	director->ClearDeletedSelections();
	EXPECT_EQ(Xml(), "<doc><p>One <b>big</b> dog</p></doc>");
	EXPECT_EQ(Selected(), "element <b>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>One <em class=\"x\">big</em> dog</p></doc>");
	EXPECT_EQ(Selected(), "element <em>");
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>One <b>big</b> dog</p></doc>");
}

TEST_F(RangeEditTest, ARedoAfterTheUserSelectedSomethingElseStillWorks)
{
	Open("<doc><p>One <em>big</em> red dog</p></doc>");
	SelectRun(At(0, 8), At(0, 8));
	Type("X");
	SelectElementAt(At(0, 5));
	Key("\b");
	Undo();
	Undo();
	EXPECT_EQ(Selected(), "range \"red\"");
	// The user clicks elsewhere before each redo.
	Click(At(0, 1));
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>One <em>big</em> X dog</p></doc>");
	Click(At(0, 1));
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>One  X dog</p></doc>");
	// Undoing brings back what was selected when the step was redone: the
	// caret for the element's removal, which records whatever it finds; the
	// range typed over, which only a range can have been.
	Undo();
	EXPECT_EQ(Selected(), "character 1 [O|ne]");
	Undo();
	EXPECT_EQ(Selected(), "range \"red\"");
}

TEST_F(RangeEditTest, UndoingARemovalWithACaretElsewhereLeavesNothingDangling)
{
	Open("<doc><p>One <em>big</em> dog and <b>cat</b></p></doc>");
	SelectElementAt(At(0, 5));
	Key("\b");
	// The user clicks into the text beside the removed element, then undoes.
	Click(At(0, 6));
	ASSERT_EQ(Selected().substr(0, 9), "character");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>One <em>big</em> dog and <b>cat</b></p></doc>");
	EXPECT_EQ(Selected(), "element <em>");
	SelectElementAt(At(0, 17));
	ASSERT_EQ(Selected(), "element <b>");
	Type("x");
	Click(At(0, 1));
	Undo();
	EXPECT_EQ(Selected(), "element <b>");
}
