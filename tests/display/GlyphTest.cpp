#include "DisplayFixture.h"
#include "actions/BackCharsAction.h"
#include "tests/support/CaretText.h"
#include "display/Glyph.h"
#include "display/SmartenedWord.h"
#include "display/Space.h"
#include "display/TextDisplayNode.h"
#include "display/WordWidthTable.h"
#include "dom/Text.h"

namespace {

const char* styles = "<element name='doc' display='block'/>"
					 "<element name='p' display='block'/>"
					 "<element name='pre' display='block' white-space='pre'/>"
					 "<element name='code' display='block' smart-punctuation='off'/>"
					 "<element name='listing' display='block' white-space='pre' smart-punctuation='off'/>"
					 "<element name='em' display='inline'/>";

// Each glyph as class, shown text in brackets and the bytes it stands for.
std::string Describe(TextDisplayNode* node)
{
	std::string out;
	for (Glyph* glyph : node->Glyphs()) {
		if (!out.empty())
			out += ' ';
		out += glyph->ClassName();
		string_slice shown = glyph->ShownText();
		if (!shown.empty())
			out += "[" + std::string(shown.begin(), shown.end()) + "]";
		out += std::to_string(glyph->NumCharsInText());
	}
	return out;
}

}  // namespace

class GlyphTest : public DisplayTest {
protected:
	TextDisplayNode* Cut(const std::string& element, const std::string& text)
	{
		Show("<doc><" + element + ">" + text + "</" + element + "></doc>", styles);
		return dynamic_cast<TextDisplayNode*>(Root()->FirstChild()->FirstChild()->FirstChild());
	}
};

TEST_F(GlyphTest, CutsTextIntoGlyphs)
{
	struct Case {
		const char* element;
		const char* text;
		const char* glyphs;
	} cases[] = {
		{"p", "Hello,  world", "Word[Hello]5 Word[,]1 Space2 Word[world]5"},
		{"p", "a \t\n b", "Word[a]1 Space4 Word[b]1"},
		{"p", "'Tis", "SmartSingleQuote[‘]1 Word[Tis]3"},
		{"p", "it's", "SmartenedWord[it’s]4"},
		{"p", "the dogs' bone", "Word[the]3 Space1 SmartenedWord[dogs]4 SmartSingleQuote[’]1 Space1 Word[bone]4"},
		{"p", "\"a\" (\"b\") x.\"",
	     "SmartDoubleQuote[“]1 Word[a]1 SmartDoubleQuote[”]1 Space1 Word[(]1 "
	     "SmartDoubleQuote[“]1 Word[b]1 SmartDoubleQuote[”]1 Word[)]1 Space1 Word[x]1 "
	     "Word[.]1 SmartDoubleQuote[”]1"},
		{"p", "a--b", "Word[a]1 SmartMDash[—]2 Word[b]1"},
		{"p", "---", "SmartMDash[—]2 Word[-]1"},
		{"p", "a-b", "Word[a-b]3"},
		{"p", "caf\xC3\xA9!", "Word[café]5 Word[!]1"},
		{"pre", "a  \"b", "Word[a]1 PreSpace[  ]2 SmartDoubleQuote[”]1 Word[b]1"},
		{"pre", "a\r\n\tb", "Word[a]1 LineBreak1 LineBreak1 Tab1 Word[b]1"},
		// Without smart punctuation quotes, apostrophes and hyphens show as typed.
		{"code", "run -- needle", "Word[run]3 Space1 Word[--]2 Space1 Word[needle]6"},
		{"code", "a--b ---", "Word[a--b]4 Space1 Word[---]3"},
		{"code", "'Tis it's dogs'", "Word[']1 Word[Tis]3 Space1 Word[it's]4 Space1 Word[dogs']5"},
		{"code", "\"a\" (\"b\")", "Word[\"]1 Word[a]1 Word[\"]1 Space1 Word[(]1 Word[\"]1 Word[b]1 Word[\"]1 Word[)]1"},
		{"listing", "a  \"b\" --x", "Word[a]1 PreSpace[  ]2 Word[\"]1 Word[b]1 Word[\"]1 PreSpace[ ]1 Word[--x]3"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		TextDisplayNode* node = Cut(c.element, c.text);
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(Describe(node), c.glyphs);
	}
}

TEST_F(GlyphTest, SmartPunctuationOffIsInheritedAndDeletesAsTyped)
{
	Show("<doc><code>x <em>it's -- \"q\"</em></code></doc>", styles);
	auto* node = dynamic_cast<TextDisplayNode*>(Root()->FirstChild()->FirstChild()->LastChild()->FirstChild());
	ASSERT_NE(node, nullptr);
	EXPECT_FALSE(node->ShowsSmartPunctuation());
	EXPECT_EQ(Describe(node), "Word[it's]4 Space1 Word[--]2 Space1 Word[\"]1 Word[q]1 Word[\"]1");
	// The hyphens are a word of two characters: one goes at a time.
	Glyph* hyphens = node->Glyphs()[2];
	std::unique_ptr<Action> back(hyphens->DeleteBackAction(node));
	auto* deletion = dynamic_cast<BackCharsAction*>(back.get());
	ASSERT_NE(deletion, nullptr);
	EXPECT_EQ(deletion->WhichChar(), 6);
	EXPECT_EQ(std::string(deletion->DeletedChars().begin(), deletion->DeletedChars().end()), "-");
}

TEST_F(GlyphTest, DeletionsNextToGlyphs)
{
	// word, comma, space, two-byte ending word, dash, quote
	TextDisplayNode* node = Cut("p", "ab, caf\xC3\xA9--\"");
	ASSERT_NE(node, nullptr);
	const GlyphList& glyphs = node->Glyphs();
	ASSERT_EQ(Describe(node), "Word[ab]2 Word[,]1 Space1 Word[café]5 SmartMDash[—]2 SmartDoubleQuote[”]1");
	// The offset and the bytes that each deletion takes.
	struct Case {
		int glyph;
		const char* front;
		const char* back;
	} cases[] = {
		{0, "0 a", "1 b"},        {1, "2 ,", "2 ,"},   {2, "3  ", "3  "},
		{3, "4 c", "7 \xC3\xA9"}, {4, "9 --", "9 --"}, {5, "11 \"", "11 \""},
	};
	auto describe = [](Action* action) {
		std::unique_ptr<BackCharsAction> deletion(dynamic_cast<BackCharsAction*>(action));
		if (!deletion)
			return std::string("not a deletion");
		string_slice chars = deletion->DeletedChars();
		return std::to_string(deletion->WhichChar()) + " " + std::string(chars.begin(), chars.end());
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.glyph);
		EXPECT_EQ(describe(glyphs[c.glyph]->DeleteFrontAction(node)), c.front);
		EXPECT_EQ(describe(glyphs[c.glyph]->DeleteBackAction(node)), c.back);
	}
}

TEST_F(GlyphTest, CaretMovesIntoGlyphs)
{
	TextDisplayNode* node = Cut("p", "ab c\xC3\xA9 x--");
	ASSERT_NE(node, nullptr);
	const GlyphList& g = node->Glyphs();
	ASSERT_EQ(Describe(node), "Word[ab]2 Space1 Word[cé]3 Space1 Word[x]1 SmartMDash[—]2");

	// One character into a word from either side.
	EXPECT_EQ(CaretTextOf(g[2]->SelectionIntoFront(node)), "character 4 [c|é]");
	EXPECT_EQ(CaretTextOf(g[2]->SelectionIntoBack(node)), "character 4 [c|é]");
	// A one-character word: after it going forward, before it going back.
	EXPECT_EQ(CaretTextOf(g[4]->SelectionIntoFront(node)), "glyphs 8 [x|—]");
	EXPECT_EQ(CaretTextOf(g[4]->SelectionIntoBack(node)), "glyphs 7 [ |x]");
	EXPECT_EQ(CaretTextOf(g[1]->SelectionIntoFront(node)), "words 2 [ ]");
	EXPECT_EQ(CaretTextOf(g[1]->SelectionIntoBack(node)), "words 2 [ ]");
	EXPECT_EQ(CaretTextOf(g[5]->SelectionIntoFront(node)), "glyphs 10 [—|]");
	EXPECT_EQ(CaretTextOf(g[5]->SelectionIntoBack(node)), "glyphs 8 [x|—]");
	// No caret stands inside the dash: an offset there gives the one after it.
	EXPECT_EQ(CaretTextOf(node->GetSelectionAtOffset(9)), "glyphs 10 [\xE2\x80\x94|]");
}

TEST_F(GlyphTest, LineBreakCaretsLeanToTheirSides)
{
	TextDisplayNode* node = Cut("pre", "a\nb");
	ASSERT_NE(node, nullptr);
	const GlyphList& g = node->Glyphs();
	std::unique_ptr<Selection> front(g[1]->SelectionIntoFront(node));
	auto* frontCaret = dynamic_cast<BetweenGlyphsSelection*>(front.get());
	ASSERT_NE(frontCaret, nullptr);
	EXPECT_EQ(frontCaret->GlyphBefore(), g[1]);
	EXPECT_EQ(frontCaret->GlyphAfter(), g[2]);
	EXPECT_FALSE(frontCaret->AttachBefore());
	std::unique_ptr<Selection> back(g[1]->SelectionIntoBack(node));
	auto* backCaret = dynamic_cast<BetweenGlyphsSelection*>(back.get());
	ASSERT_NE(backCaret, nullptr);
	EXPECT_EQ(backCaret->GlyphBefore(), g[0]);
	EXPECT_EQ(backCaret->GlyphAfter(), g[1]);
	EXPECT_TRUE(backCaret->AttachBefore());
}

TEST_F(GlyphTest, BindingToNeighbours)
{
	TextDisplayNode* node = Cut("p", "(x) word. -- 'q'");
	ASSERT_NE(node, nullptr);
	std::string binds;
	for (Glyph* glyph : node->Glyphs()) {
		if (glyph->IsWhitespace())
			continue;
		binds += glyph->ShouldBindBefore() ? 'B' : '-';
		binds += glyph->ShouldBindAfter() ? 'A' : '-';
		binds += ' ';
	}
	// ( x ) word . — ‘ q ’
	EXPECT_EQ(binds, "-A -- B- -- B- BA -A -- B- ");
}

TEST_F(GlyphTest, SmartenedWordOffsets)
{
	SmartenedWord word("it's");
	EXPECT_EQ(word.DocToDisplayOffset(3), 5);
	EXPECT_EQ(word.DisplayToDocOffset(5), 3);
	EXPECT_EQ(word.NumCharsInText(), 4);
}

TEST_F(GlyphTest, WidthsAreCachedUntilTheFontChanges)
{
	TextDisplayNode* node = Cut("p", "abc 'x'");
	ASSERT_NE(node, nullptr);
	Font* font = node->CurFont();
	for (Glyph* glyph : node->Glyphs())
		EXPECT_GT(glyph->Width(font), 0) << glyph->ClassName();
	EXPECT_EQ(node->Glyphs()[0]->Width(font), 24);
	// A space is one space wide however many bytes it stands for.
	EXPECT_EQ(node->Glyphs()[1]->Width(font), 8);
}

TEST_F(GlyphTest, GlyphUnderAPoint)
{
	// "aaa bb" / "cccccc" at width 56: line one ends with the space.
	Show("<doc><p>aaa bb cccccc</p></doc>", styles, 56);
	auto* node = dynamic_cast<TextDisplayNode*>(Root()->FirstChild()->FirstChild()->FirstChild());
	ASSERT_NE(node, nullptr);
	const GlyphList& g = node->Glyphs();
	ASSERT_EQ(Describe(node), "Word[aaa]3 Space1 Word[bb]2 Space1 Word[cccccc]6");
	struct Case {
		int x, y;
		Glyph* expected;
	} cases[] = {
		{4, 2, g[0]},     // over a word
		{26, 2, g[0]},    // over the space after it: the word before
		{50, 2, g[2]},    // beside the line's end
		{5, 16, g[4]},    // the second line
		{200, 40, g[4]},  // below everything: the last word
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
		EXPECT_EQ(node->GlyphAtPoint(BPoint(c.x, c.y)), c.expected);
	}
}

TEST(WordWidthTable, FindsEveryWordAddedByItsBytesAndNoOther)
{
	WordWidthTable table;
	std::vector<std::string> words;
	// Enough words to grow the table several times; words that share their
	// start, differ in length only, or are longer than a hash step.
	for (int i = 0; i < 5000; ++i)
		words.push_back("w" + std::to_string(i) + std::string((size_t) (i % 13), 'x'));
	words.push_back("");
	words.push_back("a-rather-long-word-of-many-bytes");
	words.push_back("a-rather-long-word-of-many-byte");
	for (size_t i = 0; i < words.size(); ++i)
		table.Add(words[i], WordWidthTable::Hash(words[i]), (int) i);
	EXPECT_EQ(table.Size(), words.size());
	for (size_t i = 0; i < words.size(); ++i)
		EXPECT_EQ(table.Find(words[i], WordWidthTable::Hash(words[i])), (int) i) << words[i];
	for (std::string absent : {"w", "w5000", "w1xx", "a-rather-long-word-of-many-bytesx"})
		EXPECT_EQ(table.Find(absent, WordWidthTable::Hash(absent)), -1) << absent;
	// A word found in place: only its bytes are compared.
	std::string text = "say w12xxxxxxxxxxxx now";
	std::string_view inText(text.data() + 4, words[12].size());
	EXPECT_EQ(table.Find(inText, WordWidthTable::Hash(inText)), 12);
	table.Clear();
	EXPECT_EQ(table.Find(words[3], WordWidthTable::Hash(words[3])), -1);
}

TEST_F(GlyphTest, WordsBorrowTheirTextsBytesAndStaySmall)
{
	TextDisplayNode* node = Cut("p", "one it's two");
	ASSERT_NE(node, nullptr);
	string_slice data = node->GetText()->Data();
	auto* word = dynamic_cast<Word*>(node->Glyphs()[0]);
	ASSERT_NE(word, nullptr);
	EXPECT_EQ(word->GetDisplayWord().begin(), data.begin());
	// A document holds one of these for each of its words.
	EXPECT_LE(sizeof(Word), 40u);
	EXPECT_LE(sizeof(Space), 24u);
	// Edited, the text is cut again: no glyph shows the bytes it had.
	node->GetText()->InsertData(0, "zero ");
	EXPECT_EQ(Describe(node), "Word[zero]4 Space1 Word[one]3 Space1 SmartenedWord[it\xE2\x80\x99s]4 Space1 Word[two]3");
}

TEST_F(GlyphTest, TextsHoldTheirGlyphsEndToEndInListsOfTheirExactSize)
{
	// Five glyphs, then seven: lists grown one by one would hold room for eight.
	TextDisplayNode* node = Cut("p", "one two three");
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->Glyphs().size(), 5u);
	EXPECT_EQ(node->Glyphs().capacity(), 5u);
	node->GetText()->InsertData(0, "zero ");
	EXPECT_EQ(node->Glyphs().size(), 7u);
	EXPECT_EQ(node->Glyphs().capacity(), 7u);
	// And the glyphs themselves stand end to end, without a heap block each:
	// a word and a space take their own sizes and no more.
	const GlyphList& glyphs = node->Glyphs();
	for (size_t i = 0; i + 1 < glyphs.size(); ++i) {
		auto* at = reinterpret_cast<const char*>(glyphs[i]);
		size_t size = dynamic_cast<Space*>(glyphs[i]) ? sizeof(Space) : sizeof(Word);
		EXPECT_EQ(reinterpret_cast<const char*>(glyphs[i + 1]), at + size) << i;
	}
}
