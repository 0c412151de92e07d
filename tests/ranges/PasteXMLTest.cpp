/*
 * Puts XML on the test platform's clipboard, pastes it through the director and compares the
 * document written back as XML with the expected string. The points clicked are worked out from
 * character positions on the first line, so they depend on the fixed font. A caret or a word range
 * has to be selected before the paste, as that is where it goes. Selections are compared by their
 * description, since undo need not bring back the same object.
 */
#include "RangeFixture.h"

// XML on the clipboard pasted at carets and over ranges: elements where
// the validator lets them go, their text where it does not, characters
// when the XML cannot be read; each paste one step.
class PasteXMLTest : public RangeTest {
protected:
	void CaretBefore(int character)
	{
		{
			// The inner braces end the refresh cycle before the click, which then starts with
			// nothing selected.
			DisplayDirector::RefreshCycle cycle(director.get());
			director->SetSelection(nullptr);
		}
		Click(At(0, character));
	}
	void SelectWordAt(int character)
	{
		CaretBefore(character);
		// The second click lands on the caret that the first one placed and turns it into a range
		// over the word.
		Click(At(0, character), 2);
	}
	// The clipboard as another program leaves it: XML, with or without
	// plain text beside it.
	void Offer(const std::string& xml, const std::string& plain)
	{
		// Empty plain text means none is offered at all.
		if (plain.empty())
			platform.SetClipboardXML(xml);
		else
			platform.CopyToClipboard(xml, plain);
	}
};

TEST_F(PasteXMLTest, AtACaretElementsGoInAndRefusedOnesGiveWayToTheirContent)
{
	//                0123456
	const char* original = "<doc><p>One dog</p></doc>";
	// Caret 3 stands before the blank in "One dog", yet the result has a blank on both sides of
	// the new element, one more than before.
	struct Case {
		const char* name;
		int caret;  // before this character
		const char* xml;
		const char* plain;
		const char* after;
	} cases[] = {
		{"elements", 4, "big <em>red</em> ", "", "<doc><p>One big <em>red</em> dog</p></doc>"},
		{"inside a word", 5, "<b>X</b>", "", "<doc><p>One d<b>X</b>og</p></doc>"},
		{"on a space: a space of their own", 3, "<b>X</b>", "", "<doc><p>One <b>X</b> dog</p></doc>"},
		{"attributes and escaped text", 4, "<em class='c'>x &amp; &lt;y&gt;</em> ", "",
	     "<doc><p>One <em class=\"c\">x &amp; &lt;y&gt;</em> dog</p></doc>"},
		{"another program's declaration is left out", 4, "<?xml version=\"1.0\"?><b>B</b> ", "",
	     "<doc><p>One <b>B</b> dog</p></doc>"},
		{"a block in a paragraph gives way to its content", 4, "<p>big <em>red</em></p>\n", "",
	     "<doc><p>One big <em>red</em>\ndog</p></doc>"},
		{"a tag without a display rule: its text", 4, "<blink>red</blink> ", "", "<doc><p>One red dog</p></doc>"},
		{"not well formed: the plain text beside it", 4, "a < b ", "a < b ", "<doc><p>One a &lt; b dog</p></doc>"},
		{"not well formed and alone: its characters", 4, "x & y ", "", "<doc><p>One x &amp; y dog</p></doc>"},
		{"a stray end tag is no reason to lose the rest", 4, "x</b>y ", "", "<doc><p>One x&lt;/b&gt;y dog</p></doc>"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Opening again gives each case a new director, so no case undoes another's paste.
		Open(original);
		CaretBefore(c.caret);
		std::string caret = Selected();
		Offer(c.xml, c.plain);
		director->Paste();
		EXPECT_EQ(Xml(), c.after);
		Undo();
		EXPECT_EQ(Xml(), original) << "one step";
		EXPECT_EQ(Selected(), caret);
		Redo();
		EXPECT_EQ(Xml(), c.after);
	}
}

TEST_F(PasteXMLTest, TheCaretStandsAfterWhatWasPastedAndTypingGoesOnThere)
{
	Open("<doc><p>One dog</p></doc>");
	CaretBefore(4);
	Offer("<em>big</em>", "");
	director->Paste();
	// The "s" must land behind the closing tag, not inside the em.
	Type("s ");
	EXPECT_EQ(Xml(), "<doc><p>One <em>big</em>s dog</p></doc>");
}

TEST_F(PasteXMLTest, OverARangeTheElementsReplaceIt)
{
	//                0         1
	//                012345678901234
	const char* original = "<doc><p>Hello big world</p></doc>";
	Open(original);
	// Character 7 is the "i" of "big", which fills 6 to 8.
	SelectWordAt(7);
	ASSERT_EQ(Selected(), "range \"big\"");
	Offer("<em>huge</em>", "");
	director->Paste();
	EXPECT_EQ(Xml(), "<doc><p>Hello <em>huge</em> world</p></doc>");
	Undo();
	EXPECT_EQ(Xml(), original);
	EXPECT_EQ(Selected(), "range \"big\"");
}

TEST_F(PasteXMLTest, ARangeCopiedAcrossElementsPastesBackAsItWas)
{
	// The ends hold the characters that XML escapes.
	//                0         1         2
	//                0123456789012345678901234
	Open("<doc><p>a &lt; b <em>c</em> d &amp; e</p><p>Z</p></doc>");
	Click(At(0, 2));
	Click(At(0, 2), 2);
	// The line shows 13 characters, an escaped one counting once, so 15 is past its end and the
	// range runs to the last "e".
	ShiftClick(At(0, 15));
	director->CopyToClipboard();
	EXPECT_EQ(platform.ClipboardData("text/xml"), "&lt; b <em>c</em> d &amp; e");
	EXPECT_EQ(platform.ClipboardData("text/plain"), "< b c d & e");
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(nullptr);
	}
	// The second paragraph is out of reach of At, which counts lines without the 10 px margin: it
	// starts at 13 + 10 = 23.
	Click(BPoint(1, 28));
	director->Paste();
	EXPECT_EQ(Xml(), "<doc><p>a &lt; b <em>c</em> d &amp; e</p><p>&lt; b <em>c</em> d &amp; eZ</p></doc>");
}
