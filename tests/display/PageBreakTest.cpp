/*
 * Checks how a laid-out document is split into printed pages. Small documents are shown in a
 * narrow view whose line heights are known, their lines go from PageBreaker::Lines into
 * PageBreaker::PageTops, and the tops that come back are compared with worked-out numbers and
 * searched for one that falls inside a line. The printing tests put a DocumentPrinter on top: it
 * paginates first and draws after, and a recording canvas tells which text landed on which page. A
 * last table checks which paper a locale or a name gives.
 */
#include "DisplayFixture.h"
#include "app/DocumentPrinter.h"
#include "app/PageBreaker.h"
#include "app/PaperSize.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using Line = PageBreaker::Line;

// Blocks of one-word lines at a width of four characters (32 px): each
// word its own 13 px line.
constexpr const char* styles = "<element name='doc' display='block'/>"
							   "<element name='p' display='block' margin-bottom='10px'/>"
							   "<element name='big' font-size='48px'/>"
							   "<element name='h' display='block' page-break-after='avoid'/>";
// At 8 px a character "w0" takes 16 px and fits, while "w0 w1" would take 40 px and has to wrap.
constexpr int narrow = 32;

// Words(3, 3) gives "w3 w4 w5". The running numbers make each word unique, so a test can tell
// which page a word was drawn on.
std::string Words(int from, int count)
{
	std::string words;
	for (int i = from; i < from + count; i++)
		words += (i > from ? " w" : "w") + std::to_string(i);
	return words;
}

// Where a page boundary falls inside a line that fits on a page, or "".
std::string LineCut(const std::vector<Line>& lines, const std::vector<int>& tops, int pageHeight)
{
	for (const Line& line : lines) {
		// A line taller than the page has to be cut somewhere, so it is not counted.
		if (line.bottom - line.top > pageHeight)
			continue;
		for (int top : tops) {
			if (line.top < top && top < line.bottom)
				return "the page at " + std::to_string(top) + " cuts the line " + std::to_string(line.top) + "-" +
				       std::to_string(line.bottom);
		}
	}
	return "";
}

std::vector<std::pair<int, int>> Pairs(const std::vector<Line>& lines)
{
	std::vector<std::pair<int, int>> pairs;
	for (const Line& line : lines)
		pairs.push_back({line.top, line.bottom});
	return pairs;
}

class PageBreakTest : public DisplayTest {};

TEST_F(PageBreakTest, TheLinesAreTheLeafBlocksLinesInTheirPlaces)
{
	Show("<doc><p>aa bb cc</p><p>dd</p><p></p><p>ee <big>X</big> ff</p></doc>", styles, narrow);
	// Three lines, a margin of 10, one line, the empty paragraph's line of
	// its placeholder, then a line as tall as the big font's beside one of
	// 13 px.
	std::vector<std::pair<int, int>> lines = Pairs(PageBreaker::Lines(Root()));
	// The checks below index up to lines[6], so fewer lines must stop the test here.
	ASSERT_GE(lines.size(), 7u);
	std::vector<std::pair<int, int>> first(lines.begin(), lines.begin() + 5);
	EXPECT_EQ(first, (std::vector<std::pair<int, int>>{{0, 13}, {13, 26}, {26, 39}, {49, 62}, {72, 85}}));
	// The big letter's line is the tallest, and each line starts where the
	// last ended within its block.
	EXPECT_GT(lines[6].second - lines[6].first, 13);
	// The empty paragraph's line ends at 85, and its margin of 10 puts the next block at 95.
	EXPECT_EQ(lines[5].first, 95);
	for (size_t i = 6; i < lines.size(); i++)
		EXPECT_EQ(lines[i].first, lines[i - 1].second);
	// The last paragraph's bottom margin is expected to add nothing to the root's height.
	EXPECT_EQ(lines.back().second, Root()->Height());
}

TEST_F(PageBreakTest, PagesBreakBetweenLinesNeverThroughOne)
{
	struct Case {
		const char* name;
		std::string xml;
		int pageHeight;
		std::vector<int> tops;
	};
	// The tops follow from 13 px lines and 10 px after a p. Ten words at a page height of 50: the
	// fourth line would end at 52, so pages start every 39 px. Two blocks of three at 45: the
	// second page starts at 49, past the margin, not at 39. The heading at the foot: w2 is at
	// 36-49 and w3 ends at 62, beyond 55, so the break moves back to 36. The heading too tall to
	// keep its next line: 23 to 75 is 52 px, more than 45, so w4 gets its own page at 62.
	const std::vector<Case> cases = {
		{"a block taller than a page breaks between its lines",
	     "<doc><p>" + Words(0, 10) + "</p></doc>",
	     50,
	     {0, 39, 78, 117}},
		{"a page ends after the last whole line it can hold", "<doc><p>" + Words(0, 6) + "</p></doc>", 39, {0, 39}},
		{"the next block starts a page at its first line",
	     "<doc><p>" + Words(0, 3) + "</p><p>" + Words(3, 3) + "</p></doc>",
	     45,
	     {0, 49}},
		{"a page taller than the document is the only one", "<doc><p>" + Words(0, 3) + "</p></doc>", 400, {0}},
		{"an empty document is one page", "<doc></doc>", 100, {0}},
		{"only a line taller than the page is cut", "<doc><p>w1</p></doc>", 10, {0, 10}},
		{"a heading at the foot of a page goes over with the line after it",
	     "<doc><p>w0 w1</p><h>w2</h><p>w3 w4</p></doc>",
	     55,
	     {0, 36}},
		{"so do headings one after the other", "<doc><p>w0</p><h>w1</h><h>w2 w3</h><p>w4</p></doc>", 60, {0, 23}},
		{"a heading at the top of a page stays there", "<doc><h>w0</h><p>w1 w2</p></doc>", 20, {0, 13, 26}},
		{"a heading that starts its page stays whole on it",
	     "<doc><p>w0 w1</p><h>w2 w3</h><p>w4</p></doc>",
	     30,
	     {0, 36, 62}},
		{"a heading too tall to go over with the line after it stays",
	     "<doc><p>w0</p><h>w1 w2 w3</h><p>w4</p></doc>",
	     45,
	     {0, 23, 62}},
	};
	for (const Case& c : cases) {
		Show(c.xml, styles, narrow);
		std::vector<Line> lines = PageBreaker::Lines(Root());
		std::vector<int> tops = PageBreaker::PageTops(lines, c.pageHeight);
		EXPECT_EQ(tops, c.tops) << c.name;
		// This holds whatever the expected tops say, so a wrong number in the table can't hide a
		// cut line.
		EXPECT_EQ(LineCut(lines, tops, c.pageHeight), "") << c.name;
	}
}

TEST_F(PageBreakTest, PagesOfMixedHeightsNeverCutALine)
{
	std::string body;
	// Blocks of one to four words, every third one with a big word added, so that line heights and
	// block lengths vary against the page heights below.
	for (int i = 0; i < 12; i++)
		body += "<p>" + Words(i * 5, 1 + i % 4) + (i % 3 == 0 ? " <big>Xy</big>" : "") + "</p>";
	Show("<doc>" + body + "</doc>", styles, narrow);
	std::vector<Line> lines = PageBreaker::Lines(Root());
	for (int pageHeight : {60, 61, 77, 100, 123}) {
		std::vector<int> tops = PageBreaker::PageTops(lines, pageHeight);
		EXPECT_GT(tops.size(), 2u) << pageHeight;
		EXPECT_EQ(LineCut(lines, tops, pageHeight), "") << pageHeight;
		// No page holds more than its height of the document.
		for (const Line& line : lines) {
			// The last top at or above the line is its page: with tops 0 and 39, a line at 39
			// belongs to the second page. This needs the tops in ascending order and the first one
			// no lower than the first line.
			auto page = std::upper_bound(tops.begin(), tops.end(), line.top) - 1;
			// LineCut passes over lines taller than the page, but this check doesn't: every line
			// here has to fit in the smallest page, 60 px.
			EXPECT_LE(line.bottom - *page, pageHeight) << "page height " << pageHeight << ", line at " << line.top;
		}
	}
}

// The paper for a printed page of this much room for the document, in
// pixels, inside the printer's margins.
std::pair<double, double> PaperFor(int width, int height)
{
	// Paginate takes the paper's size in points, so the pixels are scaled after the margins are
	// added.
	return {(width + 2 * DocumentPrinter::sideMargin) * DocumentPrinter::pointsPerPixel,
	        (height + DocumentPrinter::topMargin + DocumentPrinter::bottomMargin) * DocumentPrinter::pointsPerPixel};
}

TEST_F(PageBreakTest, EachPageDrawsItsOwnLinesWithItsNumberInTheFooter)
{
	UseFixedFont(styles);
	MemorySource page("<doc><p>" + Words(0, 7) + "</p><p></p></doc>");
	DocumentPrinter printer(&page, "page", stylesheet.get());
	auto [paperWidth, paperHeight] = PaperFor(narrow, 50);
	// Seven lines reach 91 and the empty paragraph's line is at 101-114. With 50 px a page the
	// tops are 0, 39 and 78, and the third page holds both w6 and the empty line.
	ASSERT_EQ(printer.Paginate(paperWidth, paperHeight), 3);
	std::map<std::string, int> pageOfWord;
	for (int index = 0; index < 3; index++) {
		RecordingCanvas canvas((int) (paperWidth / DocumentPrinter::pointsPerPixel),
		                       (int) (paperHeight / DocumentPrinter::pointsPerPixel));
		printer.DrawPage(index, canvas);
		std::vector<std::string> footers;
		for (const RecordingCanvas::DrawnText& drawn : canvas.texts) {
			// A baseline below the 50 px left for the document can only be the footer's.
			if (drawn.baseline.y > DocumentPrinter::topMargin + 50) {
				footers.push_back(drawn.text);
				continue;
			}
			// Every line drawn shows whole on this page.
			EXPECT_TRUE(drawn.insideClip) << drawn.text << " on page " << index + 1;
			EXPECT_GE(drawn.baseline.y - 11, DocumentPrinter::topMargin) << drawn.text;
			// Texts of nothing but spaces may come up on several pages and would look like a word
			// drawn twice.
			if (drawn.text.find_first_not_of(' ') == std::string::npos)
				continue;
			EXPECT_EQ(pageOfWord.count(drawn.text), 0u) << drawn.text << " is drawn on two pages";
			pageOfWord[drawn.text] = index + 1;
		}
		// Comparing the whole list also proves that the footer is drawn just once a page.
		EXPECT_EQ(footers, std::vector<std::string>{"Page " + std::to_string(index + 1) + " of 3"});
	}
	// Three lines a page; the empty paragraph's placeholder is not printed.
	EXPECT_EQ(pageOfWord, (std::map<std::string, int>{
							  {"w0", 1}, {"w1", 1}, {"w2", 1}, {"w3", 2}, {"w4", 2}, {"w5", 2}, {"w6", 3}}));
}

TEST_F(PageBreakTest, PlaceholdersPrintOnlyWhereTheStylesheetSaysTheyStandIn)
{
	// The p has a placeholder too, but without placeholder-prints it must stay off the paper; only
	// the hr's is expected, ahead of the footer.
	UseFixedFont(std::string(styles) + "<element name='p' placeholder-text='Type'/>"
	                                   "<element name='hr' display='block' placeholder-text='***' "
	                                   "placeholder-prints='yes'/>");
	MemorySource page("<doc><p></p><hr/></doc>");
	DocumentPrinter printer(&page, "page", stylesheet.get());
	auto [paperWidth, paperHeight] = PaperFor(200, 200);
	ASSERT_EQ(printer.Paginate(paperWidth, paperHeight), 1);
	RecordingCanvas canvas(400, 400);
	printer.DrawPage(0, canvas);
	std::vector<std::string> texts;
	for (const RecordingCanvas::DrawnText& drawn : canvas.texts)
		texts.push_back(drawn.text);
	EXPECT_EQ(texts, (std::vector<std::string>{"***", "Page 1 of 1"}));
}

TEST(PaperSizeTest, LetterInTheUnitedStatesAndCanadaElseA4)
{
	struct Case {
		const char* locale;
		const PaperSize* paper;
	};
	// Only the territory decides: a character set or modifier after it is passed over, "en" has
	// none, and "en_USA" must not match by its first letters.
	const Case cases[] = {
		{"en_US.UTF-8", &PaperSize::letter}, {"en_CA", &PaperSize::letter},   {"fr_CA.UTF-8@euro", &PaperSize::letter},
		{"es_US", &PaperSize::letter},       {"en_GB.UTF-8", &PaperSize::a4}, {"de_DE", &PaperSize::a4},
		{"C.UTF-8", &PaperSize::a4},         {"POSIX", &PaperSize::a4},       {"", &PaperSize::a4},
		{"en_USA", &PaperSize::a4},          {"en", &PaperSize::a4},
	};
	for (const Case& c : cases)
		EXPECT_EQ(&PaperSize::ForLocale(c.locale), c.paper) << c.locale;
	EXPECT_EQ(PaperSize::Named("A4"), &PaperSize::a4);
	EXPECT_EQ(PaperSize::Named("letter"), &PaperSize::letter);
	EXPECT_EQ(PaperSize::Named("legal"), nullptr);
	// The beginning of a known name is not enough.
	EXPECT_EQ(PaperSize::Named("a"), nullptr);
}

}  // namespace
