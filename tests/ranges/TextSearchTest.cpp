#include "RangeFixture.h"
#include "selection/TextSearch.h"

#include <cstring>
#include <random>

// The text a search sees and where its matches lie, on documents in the
// test font.
class TextSearchTest : public RangeTest {
protected:
	// The shown text of the open document, and what the match of the
	// typed text at or after the position covers.
	std::string Shown() { return TextSearch(director->GetDocDisplayNode()).Shown(); }
	std::string Found(const std::string& typed, size_t from = 0)
	{
		TextSearch search(director->GetDocDisplayNode());
		std::string needle = TextSearch::Normalize(typed);
		size_t at = search.FindForward(needle, from);
		if (at == TextSearch::npos)
			return "none";
		GlyphsSelection range(search.GlyphAt(at), search.GlyphAt(at + needle.size() - 1));
		return std::to_string(at) + " " + Describe(&range);
	}
};

TEST_F(TextSearchTest, ShownTextSkipsGeneratedTextAndBreaksAtBlocks)
{
	Open("<doc><p>One  <em>two</em>\n three</p><p>say <q>hi</q></p><label>Ann</label></doc>");
	EXPECT_EQ(Shown(), "One two three\nsay hi\nAnn");
}

TEST_F(TextSearchTest, MatchesAcrossInlineElementsAndIgnoresGeneratedText)
{
	struct Case {
		const char* xml;
		const char* typed;
		const char* found;
	};
	const Case cases[] = {
		{"<doc><p>a big<em>cat</em> ran</p></doc>", "bigcat", "2 range \"big\"...\"cat\""},
		{"<doc><p>a big <em>cat</em></p></doc>", "big cat", "2 range \"big \"...\"cat\""},
		{"<doc><label>Ann</label></doc>", "Name", "none"},
		{"<doc><p>say <q>hi</q></p></doc>", "\"hi", "none"},
		{"<doc><p>one</p><p>two</p></doc>", "one two", "none"},
		{"<doc><p>tall   trees</p></doc>", "tall trees", "0 range \"tall   trees\""},
	};
	for (const Case& c : cases) {
		Open(c.xml);
		EXPECT_EQ(Found(c.typed), c.found) << c.xml << " / " << c.typed;
	}
}

TEST_F(TextSearchTest, CaseIsIgnoredUnlessTheTextHasCapitals)
{
	Open("<doc><p>Word word WORD</p></doc>");
	EXPECT_EQ(Found("word"), "0 range \"Word\"");
	EXPECT_EQ(Found("Word", 1), "none");
	EXPECT_EQ(Found("WORD"), "10 range \"WORD\"");
	EXPECT_EQ(Found("word", 1), "5 range \"word\"");
	EXPECT_TRUE(TextSearch::IgnoresCase("word 2"));
	EXPECT_FALSE(TextSearch::IgnoresCase("wOrd"));
}

TEST_F(TextSearchTest, FindsBackwardCountsAndMapsPlaces)
{
	Open("<doc><p>ab x ab x ab</p></doc>");
	TextSearch search(director->GetDocDisplayNode());
	EXPECT_EQ(search.CountMatches("ab"), 3);
	EXPECT_EQ(search.FindBackward("ab", 10), 5u);
	EXPECT_EQ(search.FindBackward("ab", 5), 0u);
	EXPECT_EQ(search.FindBackward("ab", 0), TextSearch::npos);
	Text* text = static_cast<Text*>(Doc()->DocumentElement()->FirstChild()->FirstChild());
	EXPECT_EQ(search.PositionOf(text, 6), 6u);
	TextSearch::Place place = search.PlaceAt(10);
	EXPECT_EQ(place.text, text);
	EXPECT_EQ(place.offset, 10u);
}

TEST_F(TextSearchTest, ReplacingAMatchInsideWordsKeepsTheRestOfThem)
{
	struct Case {
		const char* xml;
		const char* typed;
		const char* result;
	};
	const Case cases[] = {
		{"<doc><p>concatenate cat</p></doc>", "cat", "<doc><p>conXenate cat</p></doc>"},
		{"<doc><p>big<em>cat</em>s</p></doc>", "gcats", "<doc><p>biX</p></doc>"},
	};
	for (const Case& c : cases) {
		Open(c.xml);
		TextSearch search(director->GetDocDisplayNode());
		std::string needle = TextSearch::Normalize(c.typed);
		size_t at = search.FindForward(needle, 0);
		ASSERT_NE(at, TextSearch::npos) << c.xml;
		auto* range = new GlyphsSelection(search.GlyphAt(at), search.GlyphAt(at + needle.size() - 1));
		{
			DisplayDirector::RefreshCycle cycle(director.get());
			director->SetSelection(range);
			director->DoAction(range->ReplacingAction(
				"X", search.PlaceAt(at).offset, search.PlaceAt(at + needle.size() - 1).offset + 1, director.get()));
		}
		director->ClearDeletedSelections();
		EXPECT_EQ(Xml(), c.result) << c.xml;
		Undo();
		EXPECT_EQ(Xml(), c.xml);
	}
}

// A page of many paragraphs, nested in sections to several depths, their
// words split among texts and inline elements, with every kind of blank:
// its shown text is the paragraphs' own, in order, each run of blanks one
// blank, none at a paragraph's start, a line feed between paragraphs; and
// every character of it maps back to its own in the document.
TEST_F(TextSearchTest, ShownTextOfALargePageKeepsItsParagraphsInOrder)
{
	std::mt19937 random(20261225);
	auto pick = [&](int n) { return (int) (random() % (unsigned) n); };
	const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
	const char blanks[] = " \t\n\r";
	std::string xml = "<doc>";
	std::string expected;
	int open = 0;
	for (int paragraph = 0; paragraph < 1500; ++paragraph) {
		// Sections opened and closed at random, up to five deep.
		while (open > 0 && pick(4) == 0) {
			xml += "</sec>";
			open--;
		}
		while (open < 5 && pick(4) == 0) {
			xml += "<sec>";
			open++;
		}
		// Words of one to twelve letters, then runs of one to three blanks;
		// a run may start the paragraph, and a letter always ends it.
		std::string text;
		int length = 1 + pick(40);
		bool blank = pick(3) == 0;
		while ((int) text.size() < length) {
			int run = blank ? 1 + (pick(3) == 0 ? pick(3) : 0) : 1 + pick(12);
			for (int i = 0; i < run; ++i)
				text += blank ? blanks[pick(4)] : letters[pick(36)];
			blank = !blank;
		}
		text += letters[pick(36)];
		// Cut into up to three texts, the middle one inside an inline.
		size_t cut1 = (size_t) pick((int) text.size() + 1), cut2 = (size_t) pick((int) text.size() + 1);
		if (cut1 > cut2)
			std::swap(cut1, cut2);
		const char* inlines[] = {"em", "b"};
		const char* tag = inlines[pick(2)];
		xml += "<p>" + text.substr(0, cut1) + "<" + tag + ">" + text.substr(cut1, cut2 - cut1) + "</" + tag + ">" +
		       text.substr(cut2) + "</p>";
		if (!expected.empty())
			expected += '\n';
		bool afterBlank = true;
		for (char c : text) {
			bool isBlank = strchr(blanks, c) != nullptr;
			if (!isBlank)
				expected += c;
			else if (!afterBlank)
				expected += ' ';
			afterBlank = isBlank;
		}
	}
	while (open-- > 0)
		xml += "</sec>";
	xml += "</doc>";
	director.reset();
	input = std::make_unique<HeadlessWindow>(Rectangle(0, 0, 599, 399), "ranges", "view", NativeView::willDraw);
	view = input->view;
	UseFixedFont(std::string(styles) + "<element name='sec' display='block'/>");
	ShowDocument(xml, 400, view);

	TextSearch search(director->GetDocDisplayNode());
	ASSERT_EQ(search.Shown(), expected);
	for (size_t position = 0; position < expected.size(); position += 1 + (size_t) pick(40)) {
		if (expected[position] == ' ' || expected[position] == '\n')
			continue;
		TextSearch::Place place = search.PlaceAt(position);
		ASSERT_NE(place.text, nullptr) << position;
		EXPECT_EQ(place.text->Data().data()[place.offset], expected[position]) << position;
		EXPECT_EQ(search.PositionOf(place.text, place.offset), position);
	}
}
