#include "app/Bitmap.h"
#include "app/Canvas.h"
#include "app/RenderDirector.h"
#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "display/SpellWords.h"
#include "display/Spelling.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "platform/EnchantSpellChecker.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/UserFolders.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A page the user edits, as a window's is: its words are checked.
class CheckingDirector : public RenderDirector {
public:
	using RenderDirector::RenderDirector;
	// Answers from a plain field, so a test can turn checking off on a page that is already shown.
	bool ChecksSpelling() override { return checks; }
	bool checks = true;
};

// Joins the words found with bars. A range holds byte offsets into the UTF-8 text with the end
// exclusive: "Two words" gives 0 to 3 and 4 to 9, and so "Two|words".
std::string Words(const std::string& text)
{
	std::string out;
	for (const SpellWords::Range& range : SpellWords::Find(string_slice(text.c_str())))
		out += (out.empty() ? "" : "|") + text.substr(range.start, range.end - range.start);
	return out;
}

}  // namespace

TEST(SpellWordsTest, FindsTheWordsSpellingLooksAt)
{
	// An apostrophe stays inside a word but is dropped at its ends, while hyphens and slashes
	// split. A word with a digit or an underscore, or a whole web or mail address, yields nothing,
	// not even its letters.
	struct Case {
		const char* text;
		const char* words;
	} cases[] = {
		{"Two words", "Two|words"},
		{"don't can\u2019t 'quoted' rock'n'roll", "don't|can\u2019t|quoted|rock'n'roll"},
		{"well-known and/or (bracketed), end.", "well|known|and|or|bracketed|end"},
		{"mp3 x86_64 4th 42 word", "word"},
		{"see https://exampel.com/pathh now", "see|now"},
		{"mail mee@exampel.com or www.exampel.com or mailto:x", "mail|or|or"},
		{"na\u00efve Caf\u00e9 \u201cquoted\u201d \u2014dash\u2026", "na\u00efve|Caf\u00e9|quoted|dash"},
		{"", ""},
		{"  \t\n", ""},
	};
	for (const Case& each : cases)
		EXPECT_EQ(Words(each.text), each.words) << each.text;
}

// The real Enchant with its en_US dictionary; the personal word lists in a
// temporary folder, never the user's.
class SpellingTest : public DocumentFixture<HeadlessPlatform, CheckingDirector> {
protected:
	// The variables are set before the checker is made, so whatever it reads of them, early or
	// late, is the test's.
	SpellingTest()
	{
		folders.Set("ENCHANT_CONFIG_DIR", folders.Folder().File("enchant"));
		// The desktop's locale names no dictionary: the last fallback holds.
		folders.Set("LC_ALL", "");
		folders.Set("LC_MESSAGES", "");
		folders.Set("LANG", "C.UTF-8");
		// The preferred language is set through a static call and not on the fixture, so a value
		// left by an earlier test is cleared here.
		Spelling::SetPreferredLanguage("");
		platform.SetSpellChecker(std::make_unique<EnchantSpellChecker>());
	}
	// The director goes first, so no page is left that could ask a checker already gone. The
	// folders are a member and outlast both.
	~SpellingTest() override
	{
		director.reset();
		platform.SetSpellChecker(nullptr);
	}

	void Show(const std::string& body)
	{
		UseFixedFont("<element name='p' display='block'/><element name='code' display='inline' spell-check='off'/>"
		             "<element name='pre' display='block' white-space='pre'/>");
		ShowDocument("<doc>" + body + "</doc>", 400);
	}
	// The dump's lines of misspelled words.
	std::string Marks()
	{
		std::istringstream dump(DisplayTreeDump::Dump(director->GetDocDisplayNode(), true));
		std::string out;
		for (std::string line; std::getline(dump, line);) {
			// Cutting at the word drops the tree's indentation, so the expected text doesn't
			// depend on how deep a mark lies. An empty result means nothing is marked.
			size_t at = line.find("Misspelled ");
			if (at != std::string::npos)
				out += line.substr(at) + "\n";
		}
		return out;
	}

	UserFolders folders;
};

TEST_F(SpellingTest, MarksTheMisspelledWordsOfAParagraphButNotOfCode)
{
	// 19 characters come before "mistaks", so x is 19 * 8 = 152, and its seven letters make w=56.
	// The stylesheet turns spelling off for code but says nothing of it for pre, whose "pree" must
	// stay unmarked as well.
	Show("<p>Thiss line has two mistaks <code>notaword</code> in it.</p><pre>pree formatted</pre>");
	EXPECT_EQ(Marks(), "Misspelled \"Thiss\" x=0 y=0 line=0 w=40\n"
	                   "Misspelled \"mistaks\" x=152 y=0 line=0 w=56\n");
}

TEST_F(SpellingTest, NothingIsMarkedWhereTheDirectorChecksNoSpelling)
{
	Show("<p>Thiss mistaks</p>");
	director->checks = false;
	EXPECT_EQ(Marks(), "");
}

TEST_F(SpellingTest, ALanguageWithoutADictionaryFallsBackWithoutAnError)
{
	// No German dictionary is installed here: the text is checked in the
	// fallback's English, and nothing is said about it.
	ASSERT_EQ(platform.GetSpellChecker()->DictionaryFor("de"), "");
	Show("<p xml:lang='de'>a mistaks</p><p lang='en-US'>an errror</p>");
	// Positions count from each paragraph's own top, so both marks have y=0 and line=0.
	EXPECT_EQ(Marks(), "Misspelled \"mistaks\" x=16 y=0 line=0 w=56\n"
	                   "Misspelled \"errror\" x=24 y=0 line=0 w=48\n");
	EXPECT_TRUE(platform.Alerts().Alerts().empty());
	EXPECT_EQ(Spelling::DictionaryFor("de"), "en_US");
}

TEST_F(SpellingTest, TheSettingComesBeforeTheLocale)
{
	ASSERT_EQ(platform.GetSpellChecker()->DictionaryFor("en"), "en_US");
	Spelling::SetPreferredLanguage("en");
	EXPECT_EQ(Spelling::DictionaryFor("xx"), "en_US");
	Spelling::SetPreferredLanguage("");
}

TEST_F(SpellingTest, AddedWordsAreRightFromThenOnAndKeptInThePersonalList)
{
	Show("<p>Tarnwickish words</p>");
	EXPECT_EQ(Marks(), "Misspelled \"Tarnwickish\" x=0 y=0 line=0 w=88\n");
	EXPECT_EQ(Spelling::Suggestions("en_US", "mistaks").at(0), "mistakes");
	Spelling::AddToDictionary("en_US", "Tarnwickish");
	// The page isn't shown again between the two dumps: adding the word has to take its mark away
	// by itself.
	EXPECT_EQ(Marks(), "");
	std::ifstream personal(folders.Folder().File("enchant/en_US.dic"));
	std::string kept((std::istreambuf_iterator<char>(personal)), std::istreambuf_iterator<char>());
	EXPECT_NE(kept.find("Tarnwickish"), std::string::npos) << kept;
}

TEST_F(SpellingTest, IgnoredWordsAreNotMarkedAgain)
{
	Show("<p>Ignorable zorp</p>");
	Spelling::Ignore("zorp");
	EXPECT_EQ(Marks(), "");
}

TEST_F(SpellingTest, TheWaveIsDrawnUnderTheMisspelledWordAlone)
{
	Show("<p>Thiss is right</p>");
	std::unique_ptr<Bitmap> image = director->Render(0, 0);
	Canvas* pixels = image->NativeBitmap();
	// The test font's baseline lies 11 rows below the line's top.
	int baseline = RenderDirector::pageVMargin + 11;
	// Counts the reddish pixels in the five rows from the baseline down, between two columns
	// measured from the text's left edge. The page margins are added because the image includes
	// them.
	auto redIn = [&](int from, int to) {
		int red = 0;
		for (int x = RenderDirector::pageHMargin + from; x < RenderDirector::pageHMargin + to; ++x) {
			for (int y = baseline; y <= baseline + 4; ++y) {
				rgb_color pixel = pixels->PixelAt(x, y);
				red += pixel.red > 150 && pixel.green < 100 && pixel.blue < 100;
			}
		}
		return red;
	};
	// "Thiss" covers columns 0 to 40, so the wave must colour more than one pixel for every two
	// columns. The rest of the line ends at 14 * 8 = 112, within the 120 looked at below.
	EXPECT_GT(redIn(0, 40), 20) << "under \"Thiss\"";
	EXPECT_EQ(redIn(40, 120), 0) << "under \"is right\"";
}

namespace {

// The real dictionary, counting the words it is asked about.
class CountingChecker : public EnchantSpellChecker {
public:
	bool Check(const std::string& dictionary, const std::string& word) override
	{
		// Noted before the real lookup, in the order asked and with repeats, so a word asked about
		// twice is seen twice.
		asked.push_back(word);
		return EnchantSpellChecker::Check(dictionary, word);
	}
	std::vector<std::string> asked;
};

// "ba", "bb", ..., a word of its own for each number.
std::string Letters(int number)
{
	std::string word;
	// The base 26 digits come lowest first: 5 gives "bf" and 26 gives "bab". The loop runs once
	// even for 0, which gives "ba". Digits are spelled as letters because a word with a number in
	// it would not be looked up.
	do {
		word += (char) ('a' + number % 26);
		number /= 26;
	} while (number > 0);
	return "b" + word;
}

}  // namespace

TEST_F(SpellingTest, OnlyTheWordsInViewAndThenOnlyTheChangedWordAreLookedUp)
{
	auto owned = std::make_unique<CountingChecker>();
	// The platform takes ownership below; this pointer stays good until the fixture's destructor
	// removes the checker.
	CountingChecker* checker = owned.get();
	platform.SetSpellChecker(std::move(owned));
	std::string body;
	for (int i = 0; i < 300; i++)
		body += "<p>" + Letters(3 * i) + " " + Letters(3 * i + 1) + " " + Letters(3 * i + 2) + "</p>";
	Show(body);
	// The top three lines are drawn: their nine words are looked up, none
	// of the other 891.
	director->Render(0, RenderDirector::pageVMargin + 3 * 13);
	// Three lines of three words make nine; twelve leaves room for one more line touched by the
	// lower edge.
	EXPECT_GE(checker->asked.size(), 9u);
	EXPECT_LE(checker->asked.size(), 12u);
	// A key in the second paragraph: its changed word alone is new.
	checker->asked.clear();
	// The second paragraph holds words 3, 4 and 5. The key goes at its end, so "bf" becomes "bfq",
	// and the exact comparison below fails if a neighbour is asked about again.
	Text* second = static_cast<Text*>(Doc()->DocumentElement()->FirstChild()->NextSibling()->FirstChild());
	second->InsertData(second->Length(), "q");
	director->Render(0, RenderDirector::pageVMargin + 3 * 13);
	EXPECT_EQ(checker->asked, std::vector<std::string>{Letters(5) + "q"});
	// Scrolled to, the words further down are looked up then.
	checker->asked.clear();
	director->Render(150 * 13, 13);
	EXPECT_GE(checker->asked.size(), 3u);
	EXPECT_LE(checker->asked.size(), 6u);
}

TEST_F(SpellingTest, TheShippedStylesheetsKeepCodeAndAddressesUnchecked)
{
	// The words marked, whatever the installed fonts' widths.
	auto marked = [&] {
		std::string words;
		std::istringstream lines(Marks());
		// Keeps what lies between the first two quotes, quotes included, and drops the position
		// after them.
		for (std::string line; std::getline(lines, line);)
			words += line.substr(line.find('"'), line.find('"', line.find('"') + 1) - line.find('"') + 1) + " ";
		return words;
	};
	UseShippedStylesheets();
	ShowDocument("<html><body><p>Thiss <code>codde</code> <kbd>kbdd</kbd> <samp>sampp</samp> <tt>ttt</tt> "
	             "<a href='https://exampel.com'>linkk</a></p><pre>pree</pre><listing>listt</listing></body></html>",
	             600);
	// A link's text is checked like other text; its address is an attribute and not shown.
	EXPECT_EQ(marked(), "\"Thiss\" \"linkk\" ");
	ShowDocument("<message><head><title>Subjekt</title><from>Jonno Smithers &lt;jsm@exampel.com&gt;</from>"
	             "<to>Bobbo</to><newsgroups>comp.langg</newsgroups></head><body><p>Helo there</p></body></message>",
	             600);
	EXPECT_EQ(marked(), "\"Subjekt\" \"Helo\" ");
}

TEST_F(SpellingTest, TheWordBeingTypedIsMarkedOnceTheCaretLeavesIt)
{
	Show("<p>Some</p>");
	auto* shown = dynamic_cast<TextDisplayNode*>(
		director->DisplayNodeFor(Doc()->DocumentElement()->FirstChild()->FirstChild(), false));
	ASSERT_TRUE(shown);
	Text* text = shown->GetText();
	auto caretAt = [&](int offset) {
		director->SetSelection(shown->GetSelectionAtOffset(offset));
		director->ClearDeletedSelections();
	};
	// "mistaks" starts after "Some ", five characters in, hence x=40 below. Offset 2 lies inside
	// "Some", so moving there leaves the typed word.
	text->InsertData(text->Length(), " mistaks");
	caretAt((int) text->Length());
	EXPECT_EQ(Marks(), "") << "the caret where it was typed";
	caretAt(2);
	EXPECT_EQ(Marks(), "Misspelled \"mistaks\" x=40 y=0 line=0 w=56\n");
	// A word the caret merely comes back to is marked as it was.
	caretAt((int) text->Length());
	EXPECT_EQ(Marks(), "Misspelled \"mistaks\" x=40 y=0 line=0 w=56\n");
}
