#include "BlockFixture.h"

#include <string>

// XML on the clipboard pasted onto block selections: its elements go where
// the validator lets them, one it refuses gives way to its content, and a
// paste is one step that undo takes back whole.
class BlockPasteTest : public BlockTest {
protected:
	void PasteXML(const std::string& xml)
	{
		platform.SetClipboardXML(xml);
		keys->Paste();
		keys->ClearDeletedSelections();
	}
	// "between": the caret between the h and the p; "p": the block p; "em":
	// the empty em.
	void SelectPlace(const std::string& place)
	{
		if (place == "between")
			Select(new BetweenBlocksSelection(Block("doc"), Block("p")));
		else if (place == "em")
			Select(Block("em")->GetSelection());
		else
			SelectBlock(place.c_str());
	}
};

TEST_F(BlockPasteTest, ElementsGoWhereTheyFitAndTheirTextWhereTheyDoNot)
{
	struct Case {
		const char* name;
		const char* document;
		const char* place;
		const char* xml;
		const char* after;
		const char* selected;
	} cases[] = {
		{"blocks between blocks", "<doc><h>t</h><p>a</p></doc>", "between", "<p>one</p>\n<p>two <em>x</em></p>",
	     "<doc><h>t</h><p>one</p>\n<p>two <em>x</em></p><p>a</p></doc>", "between p(two x)|p(a) in doc(tone\ntwo xa)"},
		{"inline content between blocks: a block of the kind above", "<doc><h>t</h><p>a</p></doc>", "between",
	     "b <em>c</em>", "<doc><h>t</h><h>b <em>c</em></h><p>a</p></doc>", "glyphs 0 [|]"},
		{"onto a block element: its content replaced", "<doc><h>t</h><p>a</p></doc>", "p", "x <em>y</em>z",
	     "<doc><h>t</h><p>x <em>y</em>z</p></doc>", "glyphs 1 [z|]"},
		{"a block refused in a leaf block gives way to its content", "<doc><h>t</h><p>a</p></doc>", "p",
	     "<p>in <em>y</em></p><h>!</h>", "<doc><h>t</h><p>in <em>y</em>!</p></doc>", "glyphs 1 [!|]"},
		{"into an empty element", "<doc><p>e<em/>f</p></doc>", "em", "<em>x</em>",
	     "<doc><p>e<em><em>x</em></em>f</p></doc>", "glyphs 0 [|]"},
		{"a tag without a display rule: only its text", "<doc><h>t</h><p>a</p></doc>", "p", "<blink>on</blink>",
	     "<doc><h>t</h><p>on</p></doc>", "glyphs 2 [on|]"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Show(c.document);
		SelectPlace(c.place);
		std::string before = Selected();
		PasteXML(c.xml);
		EXPECT_EQ(Xml(), c.after);
		EXPECT_EQ(Selected(), c.selected);
		EXPECT_EQ(TreeDifference(), "");
		Undo();
		EXPECT_EQ(Xml(), c.document) << "one step";
		EXPECT_EQ(Selected(), before);
		EXPECT_EQ(TreeDifference(), "");
		Redo();
		EXPECT_EQ(Xml(), c.after);
		EXPECT_EQ(TreeDifference(), "");
	}
}

TEST_F(BlockPasteTest, CopiedBlocksPasteBackAsBlocks)
{
	Show("<doc><p>a &amp; b</p><p>c<em>d</em></p><h>e</h></doc>");
	SelectRun("p", 0, "p", 1);
	keys->CopyToClipboard();
	EXPECT_EQ(platform.ClipboardData("text/plain"), "a & b\n\ncd");
	Select(new BetweenBlocksSelection(Block("doc"), nullptr));
	keys->Paste();
	keys->ClearDeletedSelections();
	EXPECT_EQ(Xml(), "<doc><p>a &amp; b</p><p>c<em>d</em></p><h>e</h><p>a &amp; b</p><p>c<em>d</em></p></doc>");
	// Preformatted text keeps its lines in the plain text.
	Open("<doc><p>one\n  two</p><pre>x\n  y</pre></doc>");
	SelectRun("p", 0, "pre", 0);
	keys->CopyToClipboard();
	EXPECT_EQ(platform.ClipboardData("text/plain"), "one two\n\nx\n  y");
}
