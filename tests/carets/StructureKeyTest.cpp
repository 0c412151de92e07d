#include "CaretFixture.h"

#include <string>

// Return and Backspace keep the shape of a page: an element it holds once
// is never doubled nor merged away, loose text is put in a paragraph before
// it is cut, no text is merged out of sight, and generated text at the
// start of a block does not stop a merge.

namespace {

struct KeyCase {
	const char* xml;
	int text, offset;
	const char* after;
	// The caret after the key; empty: where it was.
	const char* caret;
};

}  // namespace

class StructureKeyTest : public CaretTest {
protected:
	void Play(const KeyCase& c, const char* key)
	{
		SCOPED_TRACE(std::string(c.xml) + " at text " + std::to_string(c.text) + ", offset " +
		             std::to_string(c.offset));
		Open(c.xml);
		CaretAt(c.text, c.offset);
		std::string before = Caret();
		Key(key);
		EXPECT_EQ(Xml(), c.after);
		EXPECT_EQ(Caret(), *c.caret ? c.caret : before);
		if (std::string(c.after) == c.xml)
			return;
		Undo();
		EXPECT_EQ(Xml(), c.xml);
		EXPECT_EQ(Caret(), before);
		Redo();
		EXPECT_EQ(Xml(), c.after);
	}
};

TEST_F(StructureKeyTest, ReturnInATitleGoesOnIntoTheBody)
{
	const KeyCase cases[] = {
		// At the end: into the body's empty first paragraph.
		{"<doc><head><title>ab</title></head><body><p></p></body></doc>", 0, 2,
	     "<doc><head><title>ab</title></head><body><p></p></body></doc>", "glyphs 0 [|]"},
		// Past what is not shown; a body with text gets a new first
		// paragraph.
		{"<doc><head><title>ab</title><hidden/></head>\n<body><p>cd</p></body></doc>", 0, 2,
	     "<doc><head><title>ab</title><hidden/></head>\n<body><p></p><p>cd</p></body></doc>", "glyphs 0 [|]"},
		// In the middle: what follows the caret goes along.
		{"<doc><head><title>abcd</title></head><body/></doc>", 0, 2,
	     "<doc><head><title>ab</title></head><body><p>cd</p></body></doc>", "glyphs 0 [|cd]"},
		{"<doc><head><title>ab<em>cd</em></title></head><body/></doc>", 0, 1,
	     "<doc><head><title>a</title></head><body><p>b<em>cd</em></p></body></doc>", "glyphs 0 [|b]"},
		// No body to go to, or an inline element to cut: nothing happens.
		{"<doc><head><title>ab</title></head></doc>", 0, 2, "<doc><head><title>ab</title></head></doc>", ""},
		{"<doc><head><title>a<em>bc</em></title></head><body/></doc>", 1, 1,
	     "<doc><head><title>a<em>bc</em></title></head><body/></doc>", ""},
	};
	for (const KeyCase& c : cases)
		Play(c, "\n");
}

TEST_F(StructureKeyTest, ReturnInLooseTextCutsAParagraphNotItsParent)
{
	const KeyCase cases[] = {
		// Between blocks: the run around the caret becomes a paragraph,
		// and that is cut.
		{"<doc><body><p>a</p>\nlo <em>x</em> y\n<p>b</p></body></doc>", 1, 2,
	     "<doc><body><p>a</p><p>\nl</p><p>o <em>x</em> y\n</p><p>b</p></body></doc>", "glyphs 0 [|o]"},
		// At the run's end a new paragraph follows it.
		{"<doc><body><p>a</p>\nlo <em>x</em> y\n<p>b</p></body></doc>", 3, 3,
	     "<doc><body><p>a</p><p>\nlo <em>x</em> y\n</p><p></p><p>b</p></body></doc>", "glyphs 0 [|]"},
		// A body that holds only text.
		{"<doc><body>abcd</body></doc>", 0, 2, "<doc><body><p>ab</p><p>cd</p></body></doc>", "glyphs 0 [|cd]"},
		// Any element that names a block for its loose text.
		{"<doc><box><p>a</p>xy</box></doc>", 1, 1, "<doc><box><p>a</p><p>x</p><p>y</p></box></doc>", "glyphs 0 [|y]"},
		// Without one, the element itself is cut as before.
		{"<doc><quote><p>a</p>xy</quote></doc>", 1, 1, "<doc><quote><p>a</p>x</quote><p></p><quote>y</quote></doc>",
	     "glyphs 0 [|]"},
	};
	for (const KeyCase& c : cases)
		Play(c, "\n");
}

TEST_F(StructureKeyTest, ReturnAtTheEndOfAHeadingStartsAParagraph)
{
	const KeyCase cases[] = {
		{"<doc><h>ab</h></doc>", 0, 2, "<doc><h>ab</h><p></p></doc>", "glyphs 0 [|]"},
		// In the middle the heading is cut in two headings.
		{"<doc><h>ab</h></doc>", 0, 1, "<doc><h>a</h><h>b</h></doc>", "glyphs 0 [|b]"},
	};
	for (const KeyCase& c : cases)
		Play(c, "\n");
}

TEST_F(StructureKeyTest, BackspaceNeverMergesAwayWhatOccursOnceNorIntoWhatIsHidden)
{
	const KeyCase cases[] = {
		// The body's first paragraph after an empty title, and loose text
		// at the body's start: the body stays, and the title as it was.
		{"<doc><head><title/></head><body><p>ab</p></body></doc>", 0, 0,
	     "<doc><head><title/></head><body><p>ab</p></body></doc>", ""},
		{"<doc><head><title>t</title></head><body>ab<p>c</p></body></doc>", 1, 0,
	     "<doc><head><title>t</title></head><body>ab<p>c</p></body></doc>", ""},
		// An element not shown is passed over, before the block and at the
		// end of the one before it.
		{"<doc><p>ab</p><hidden>h</hidden><p>cd</p></doc>", 1, 0, "<doc><p>abcd</p><hidden>h</hidden></doc>",
	     "glyphs 0 [|cd]"},
		{"<doc><box><p>ab</p><hidden/></box><p>cd</p></doc>", 1, 0, "<doc><box><p>abcd</p><hidden/></box></doc>",
	     "glyphs 0 [|cd]"},
	};
	for (const KeyCase& c : cases)
		Play(c, "\b");
}

TEST_F(StructureKeyTest, GeneratedTextAtABlocksStartDoesNotStopAMerge)
{
	const KeyCase cases[] = {
		// A bullet in front of an item, a label in front of a text.
		{"<doc><item>one</item><item>two</item></doc>", 1, 0, "<doc><item>onetwo</item></doc>", "glyphs 0 [|two]"},
		{"<doc><p>ab</p><label>cd</label></doc>", 1, 0, "<doc><p>abcd</p></doc>", "glyphs 0 [|cd]"},
		// Real content before the text still does.
		{"<doc><p>ab</p><item><em>x</em>cd</item></doc>", 2, 0, "<doc><p>ab</p><item><em>x</em>cd</item></doc>", ""},
	};
	for (const KeyCase& c : cases)
		Play(c, "\b");
}

// A root element shown inline leaves the document itself as the block its
// text stands in: Return and Backspace find the root there, which can be
// neither cut nor merged, and do nothing.
TEST_F(StructureKeyTest, KeysInARootShownInlineLeaveItWhole)
{
	const KeyCase returns[] = {
		{"<em>ab</em>", 0, 1, "<em>ab</em>", ""},
		{"<em>ab</em>", 0, 2, "<em>ab</em>", ""},
		{"<em>a<em>bc</em></em>", 1, 1, "<em>a<em>bc</em></em>", ""},
	};
	for (const KeyCase& c : returns)
		Play(c, "\n");
	const KeyCase backspaces[] = {
		{"<em>ab</em>", 0, 0, "<em>ab</em>", ""},
		{"<em>a<em>bc</em></em>", 1, 0, "<em>a<em>bc</em></em>", ""},
	};
	for (const KeyCase& c : backspaces)
		Play(c, "\b");
}
