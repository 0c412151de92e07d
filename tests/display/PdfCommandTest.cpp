/*
 * Runs the command line's --pdf and examines the PDF files it writes with poppler's tools. For the
 * long manual the same source is also paginated in the test itself and drawn on a recording
 * canvas, and the lines found there must equal the text that pdftotext reads from each page. Since
 * the two sides differ in spacing, ligatures and typographic marks, both are brought to one plain
 * form before they are compared. The other tests cover failures, which must leave the folder as it
 * was, the choice of paper from the locale, and mail messages.
 */
#include "tests/support/CommandLineRun.h"
#include "DisplayFixture.h"
#include "app/DocumentPrinter.h"
#include "app/PaperSize.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "sources/XMLFileSource.h"
#include "style/CompositeStylesheet.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The status is the command's exit code, or -1 if it could not be started or did not exit by
// itself, as when a signal ends it.
struct Output {
	int status;
	std::string text;
};

// A command's standard output and exit status; its standard error is
// dropped.
Output Shell(const std::string& command)
{
	Output output{-1, ""};
	FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
	if (!pipe)
		return output;
	char buffer[4096];
	size_t got;
	// Reads until the pipe is at its end before closing it, so that the command can write
	// everything it has.
	while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		output.text.append(buffer, got);
	int status = pclose(pipe);
	output.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return output;
}

// Single quotes keep the shell from splitting or expanding the path; the path itself must hold no
// single quote.
std::string Quoted(const std::string& path)
{
	return "'" + path + "'";
}

// The text with its white space left out and the ligatures the fonts draw
// spelled out, as their letters.
std::string Squeezed(const std::string& text)
{
	// The keys are the UTF-8 bytes of the ligature characters, three bytes each.
	static const std::pair<const char*, const char*> ligatures[] = {{"\xEF\xAC\x80", "ff"},
	                                                                {"\xEF\xAC\x81", "fi"},
	                                                                {"\xEF\xAC\x82", "fl"},
	                                                                {"\xEF\xAC\x83", "ffi"},
	                                                                {"\xEF\xAC\x84", "ffl"}};
	std::string squeezed;
	for (char c : text) {
		// Going byte by byte does no harm to UTF-8, as the bytes of longer characters never equal
		// these. The form feed is here because pdftotext ends each page with one.
		if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f')
			squeezed += c;
	}
	for (const auto& [ligature, letters] : ligatures) {
		// The replacements are plain letters that can't form a ligature again, so the search comes
		// to an end.
		for (size_t at; (at = squeezed.find(ligature)) != std::string::npos;)
			squeezed.replace(at, strlen(ligature), letters);
	}
	return squeezed;
}

std::vector<std::string> SqueezedLines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		std::string squeezed = Squeezed(line);
		// Blank lines go, and so does a last line that holds only the page's form feed.
		if (!squeezed.empty())
			lines.push_back(squeezed);
	}
	return lines;
}

// The layout's lines on a page, top to bottom, each with the texts the
// printer draws on it from left to right, without white space; the footer
// apart.
struct PageLines {
	std::vector<std::string> lines;
	std::string footer;
	// Stays true for a page without texts; the footer's texts don't count.
	bool allInsideClip = true;
	// Texts drawn on no line of the page.
	std::vector<std::string> astray;
};

// The printer must have been paginated for this same paper, as its tops and lines are read here
// and the index must be one of its pages.
PageLines DrawnLines(DocumentPrinter& printer, int index, const PaperSize& paper)
{
	RecordingCanvas canvas((int) (paper.width / DocumentPrinter::pointsPerPixel),
	                       (int) (paper.height / DocumentPrinter::pointsPerPixel));
	printer.DrawPage(index, canvas);
	const std::vector<int>& tops = printer.PageTops();
	int pageTop = tops[index];
	// The last page has no next top to end it, so it takes all the lines that are left.
	int pageEnd = index + 1 < (int) tops.size() ? tops[index + 1] : INT_MAX;
	// The page's lines in its own coordinates.
	std::vector<PageBreaker::Line> lines;
	for (const PageBreaker::Line& line : printer.Lines()) {
		// A line belongs to the page its top falls on. Its place is then moved from the document
		// to the paper: with a page top of 39, a line at 52-65 lies at 13-26 below the top margin.
		if (line.top >= pageTop && line.top < pageEnd)
			lines.push_back(
				{line.top - pageTop + DocumentPrinter::topMargin, line.bottom - pageTop + DocumentPrinter::topMargin});
	}
	std::vector<std::vector<std::pair<float, std::string>>> onLine(lines.size());
	int footerFrom = canvas.PixelHeight() - DocumentPrinter::bottomMargin;
	PageLines page;
	for (const RecordingCanvas::DrawnText& drawn : canvas.texts) {
		if (drawn.baseline.y > footerFrom) {
			page.footer += drawn.text;
			continue;
		}
		page.allInsideClip = page.allInsideClip && drawn.insideClip;
		size_t at = 0;
		// The top is left out and the bottom counted in, so a baseline on the border of two
		// touching lines goes to the upper one and never to both.
		while (at < lines.size() && !(lines[at].top < drawn.baseline.y && drawn.baseline.y <= lines[at].bottom))
			at++;
		if (at == lines.size())
			page.astray.push_back(drawn.text);
		else
			onLine[at].push_back({drawn.baseline.x, drawn.text});
	}
	for (auto& texts : onLine) {
		// Texts may be drawn in any order, so they are sorted by x; those at the same x keep the
		// order they were drawn in.
		std::stable_sort(texts.begin(), texts.end(), [](auto& a, auto& b) { return a.first < b.first; });
		std::string line;
		for (auto& text : texts)
			line += text.second;
		line = Squeezed(line);
		// Lines without visible text are dropped as SqueezedLines drops them, or the two lists
		// would not match.
		if (!line.empty())
			page.lines.push_back(line);
	}
	return page;
}

// Quotes and dashes as typed: the page shows the typographic ones.
std::string Typed(std::string text)
{
	// The tests put both the document's words and the PDF's text through this, so a dash typed as
	// "--" and one drawn as a single character compare equal.
	static const std::pair<const char*, const char*> marks[] = {{"\xE2\x80\x9C", "\""},
	                                                            {"\xE2\x80\x9D", "\""},
	                                                            {"\xE2\x80\x98", "'"},
	                                                            {"\xE2\x80\x99", "'"},
	                                                            {"\xE2\x80\x94", "--"}};
	for (const auto& [mark, typed] : marks) {
		for (size_t at; (at = text.find(mark)) != std::string::npos;)
			text.replace(at, strlen(mark), typed);
	}
	return text;
}

// The words of the texts under the element, in document order.
void AddWords(Node* node, std::vector<std::string>* words)
{
	if (node->NodeType() == NodeType::Text) {
		String data = static_cast<Text*>(node)->Data();
		std::istringstream in(std::string(data.data(), data.length()));
		// Splits at white space, so a word is also split where one text node ends and the next
		// begins, as with a word that is partly in bold.
		for (std::string word; in >> word;)
			words->push_back(Typed(Squeezed(word)));
		return;
	}
	for (Node* child = node->FirstChild(); child; child = child->NextSibling())
		AddWords(child, words);
}

class PdfCommandTest : public testing::Test {
protected:
	PdfCommandTest()
	{
		// The directory is set before the stylesheets' statics are dropped, so that what is loaded
		// next is looked up with the new setting.
		folders.Set("TARNWICK_APP_DIRECTORY", SourceDir());
		CompositeStylesheet::ForgetStatics();
	}
	// This runs before the folders member is destroyed, so no stylesheet kept from this test stays
	// behind for the next one.
	~PdfCommandTest() override { CompositeStylesheet::ForgetStatics(); }

	// A Debian HTML manual converted to XHTML as the README shows: the one
	// installed with base-passwd, else the copy kept with these tests.
	std::string ConvertedManual()
	{
		std::string html = "/usr/share/doc/base-passwd/users-and-groups.html";
		if (access(html.c_str(), R_OK) != 0)
			html = SourceDir() + "/tests/display/documents/users-and-groups.html";
		std::string xhtml = folders.Folder().File("users.xhtml");
		Output converted = Shell("xmllint --html --xmlout --encode UTF-8 " + Quoted(html) + " > " + Quoted(xhtml));
		// A fatal assertion can't stand in a function that returns a value, so the path is
		// returned even if the conversion failed.
		EXPECT_EQ(converted.status, 0) << "xmllint (libxml2-utils) converts " << html;
		return xhtml;
	}

	static void NeedPoppler()
	{
		// Only pdftotext is looked for, as poppler-utils brings pdfinfo along with it.
		ASSERT_EQ(access("/usr/bin/pdftotext", X_OK), 0) << "pdftotext and pdfinfo (poppler-utils) are needed: "
															"scripts/install-deps.sh --tests installs them";
	}

	// Turns a line such as "Pages:           4" into the entry "Pages" with the value "4". The
	// split is at the first colon, so a time in a value keeps its own. If pdfinfo fails the map is
	// empty, and a lookup with [] gives "", which then fails the caller's comparison.
	static std::map<std::string, std::string> Info(const std::string& pdf)
	{
		std::map<std::string, std::string> info;
		std::istringstream in(Shell("pdfinfo " + Quoted(pdf)).text);
		for (std::string line; std::getline(in, line);) {
			size_t colon = line.find(':');
			if (colon == std::string::npos)
				continue;
			size_t value = line.find_first_not_of(' ', colon + 1);
			info[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
		}
		return info;
	}

	std::vector<std::string> Entries()
	{
		std::vector<std::string> names;
		for (const auto& entry : std::filesystem::directory_iterator(folders.Folder().Path()))
			names.push_back(entry.path().filename().string());
		// A directory is listed in no fixed order; sorting lets two listings be compared.
		std::sort(names.begin(), names.end());
		return names;
	}

	UserFolders folders;
};

TEST_F(PdfCommandTest, AManualPrintsItsLinesAsTextPageByPageOnEitherPaper)
{
	NeedPoppler();
	std::string xhtml = ConvertedManual();
	for (const PaperSize* paper : {&PaperSize::a4, &PaperSize::letter}) {
		SCOPED_TRACE(paper->name);
		std::string pdf = folders.Folder().File(std::string("users-") + paper->name + ".pdf");
		CommandLineRun run = RunCommandLine({"--pdf", xhtml, "--out", pdf, "--paper", paper->name});
		ASSERT_EQ(run.status, 0) << run.err;
		EXPECT_EQ(run.err, "");

		// The pages the layout breaks the document into, as the command
		// printed it.
		XMLFileSource source(xhtml.c_str(), false);
		DocumentPrinter printer(&source, "users.xhtml");
		// Paginating also fills the tops and lines that DrawnLines reads below.
		int pages = printer.Paginate(paper->width, paper->height);
		EXPECT_GT(pages, 3);

		std::map<std::string, std::string> info = Info(pdf);
		EXPECT_EQ(info["Pages"], std::to_string(pages));
		// The first 18 characters reach just into what pdfinfo adds after the size: "(let" for
		// letter, while for A4 the size in points is enough.
		EXPECT_EQ(info["Page size"].substr(0, 18),
		          paper == &PaperSize::letter ? "612 x 792 pts (let" : "595.276 x 841.89 p");
		EXPECT_EQ(info["Title"], "users.xhtml");

		// Each page holds the very lines the layout put on it, as text, in
		// order: none is cut, none moves to another page.
		std::string allText;
		for (int index = 0; index < pages; index++) {
			PageLines drawn = DrawnLines(printer, index, *paper);
			EXPECT_TRUE(drawn.allInsideClip) << "page " << index + 1;
			EXPECT_EQ(drawn.astray, std::vector<std::string>()) << "page " << index + 1;
			std::string number = std::to_string(index + 1);
			// The same number for -f and -l picks out a single page, -layout keeps texts side by
			// side on one line, and the last dash sends the result to standard output.
			Output text = Shell("pdftotext -layout -f " + number + " -l " + number + " " + Quoted(pdf) + " -");
			ASSERT_EQ(text.status, 0);
			std::vector<std::string> found = SqueezedLines(text.text);
			// The footer is taken with back(), which needs at least one line.
			ASSERT_FALSE(found.empty()) << "page " << number;
			EXPECT_EQ(found.back(), Squeezed("Page " + number + " of " + std::to_string(pages)));
			EXPECT_EQ(Squeezed(drawn.footer), found.back());
			// With the footer gone only the document's lines remain, both for this comparison and
			// for allText, where a footer would otherwise stand in the middle of a word or
			// sentence that runs over the page.
			found.pop_back();
			EXPECT_EQ(found, drawn.lines) << "page " << number;
			for (const std::string& line : found)
				allText += line;
		}

		// The document's words come back in their order.
		std::vector<std::string> words;
		AddWords(source.GetDocument()->DocumentElement(), &words);
		// An empty or short list would let the search below pass without proving much.
		ASSERT_GT(words.size(), 1000u);
		allText = Typed(allText);
		size_t at = 0;
		for (const std::string& word : words) {
			// Each search starts where the last word ended, so a word that occurs twice must be
			// found twice and in order. What the layout adds between words, such as a list number,
			// is skipped. As the lines were joined without spaces, a word broken over two lines is
			// found too.
			size_t next = allText.find(word, at);
			// Has to be fatal: going on from npos would wrap the position round.
			ASSERT_NE(next, std::string::npos) << "\"" << word << "\" after " << allText.substr(at, 80);
			at = next + word.length();
		}
	}
}

TEST_F(PdfCommandTest, FailuresSayWhatWentWrongAndLeaveNothingHalfWritten)
{
	const TempFolder& folder = folders.Folder();
	folder.Write("page.xhtml", "<html><head><title>T</title></head><body><p>Some text.</p></body></html>");
	// The length is given because the zeros would otherwise end the string: 1 + 3 + 2 + 4 = 10
	// bytes. The literal is in two parts because the E of "ELF" is a hex digit and would be read
	// as part of \x7F.
	folder.Write("binary.xhtml", std::string("\x7F"
	                                         "ELF\x01\x02\0\0\0\0",
	                                         10));
	// Has no end tags for body and html. It is printed only after the loop, since its b.pdf would
	// be a new entry in the folder.
	folder.Write("broken.xhtml", "<html><body><p>Some text.</p>");
	// Several failing cases name this file as their output; its text must still be there at the
	// end.
	folder.Write("kept.pdf", "what was there");
	struct Case {
		const char* name;
		std::vector<std::string> arguments;
		int status;
		std::string errorStart;
	};
	std::string missingFolder = folder.File("no/such/folder.pdf");
	// Status 1 means that the work failed, and the message starts with the path at fault; status 2
	// means that the arguments were not understood.
	const std::vector<Case> cases = {
		{"a file that isn't there",
	     {"--pdf", folder.File("gone.xhtml"), "--out", folder.File("kept.pdf")},
	     1,
	     folder.File("gone.xhtml") + ": "},
		{"a file that is no XML",
	     {"--pdf", folder.File("binary.xhtml"), "--out", folder.File("kept.pdf")},
	     1,
	     folder.File("binary.xhtml") + ": "},
		{"an output folder that isn't there",
	     {"--pdf", folder.File("page.xhtml"), "--out", missingFolder},
	     1,
	     missingFolder + ": "},
		{"an output that is a folder",
	     {"--pdf", folder.File("page.xhtml"), "--out", folder.Path()},
	     1,
	     folder.Path() + ": "},
		{"a paper it doesn't know",
	     {"--pdf", folder.File("page.xhtml"), "--out", folder.File("kept.pdf"), "--paper", "legal"},
	     2,
	     "tarnwick --pdf: can't use \"--paper legal\"."},
		{"no output named", {"--pdf", folder.File("page.xhtml")}, 2, "usage: tarnwick --pdf FILE --out PDF"},
		{"the document itself as the output",
	     {"--pdf", folder.File("page.xhtml"), "--out", folder.File("page.xhtml")},
	     1,
	     folder.File("page.xhtml") + ": "},
	};
	std::vector<std::string> before = Entries();
	for (const Case& c : cases) {
		CommandLineRun run = RunCommandLine(c.arguments);
		EXPECT_EQ(run.status, c.status) << c.name;
		EXPECT_EQ(run.err.substr(0, c.errorStart.length()), c.errorStart) << c.name << ": " << run.err;
		// The message ends in a line break, so the bare path and colon would be errorStart plus
		// one character; anything longer holds a reason.
		if (c.status == 1) {
			EXPECT_GT(run.err.length(), c.errorStart.length() + 1) << c.name << ": the reason follows";
		}
		// The first line break must be the last character. An empty message would pass here, but
		// not the check of its start.
		EXPECT_EQ(run.err.find('\n'), run.err.length() - 1) << c.name << ": one line";
		EXPECT_EQ(Entries(), before) << c.name << ": nothing new is left in the folder";
	}
	// Entries compares names only, so the contents of the two files used as outputs are checked
	// separately.
	std::ifstream kept(folder.File("kept.pdf"));
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "what was there");
	std::ifstream page(folder.File("page.xhtml"));
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(page), {}).substr(0, 6), "<html>");

	// A repaired document prints as the editor would show it.
	CommandLineRun repaired = RunCommandLine({"--pdf", folder.File("broken.xhtml"), "--out", folder.File("b.pdf")});
	EXPECT_EQ(repaired.status, 0) << repaired.err;
}

TEST_F(PdfCommandTest, ThePaperIsTheLocalesUnlessGiven)
{
	NeedPoppler();
	const TempFolder& folder = folders.Folder();
	folder.Write("page.xhtml", "<html><head><title>T</title></head><body><p>Some text.</p></body></html>");
	struct Case {
		const char* lcAll;
		const char* lcPaper;
		const char* lang;
		std::vector<std::string> extra;
		const char* size;
	};
	// The rows set out an order: --paper goes before LC_ALL, that before LC_PAPER, and that before
	// LANG. An empty value counts as not set, and with nothing set the paper is A4.
	const Case cases[] = {
		{"", "", "en_US.UTF-8", {}, "612 x 792"},
		{"", "", "de_DE.UTF-8", {}, "595.276 x 841.89"},
		{"", "en_CA.UTF-8", "de_DE.UTF-8", {}, "612 x 792"},
		{"en_GB.UTF-8", "en_US.UTF-8", "en_US.UTF-8", {}, "595.276 x 841.89"},
		{"", "", "", {}, "595.276 x 841.89"},
		{"", "", "en_US.UTF-8", {"--paper", "A4"}, "595.276 x 841.89"},
		{"", "", "de_DE.UTF-8", {"--paper", "letter"}, "612 x 792"},
	};
	for (const Case& c : cases) {
		// Made anew for each row, so that no setting is carried from one row to the next.
		UserFolders locale;
		locale.Set("LC_ALL", c.lcAll);
		locale.Set("LC_PAPER", c.lcPaper);
		locale.Set("LANG", c.lang);
		// Every row writes to the same page.pdf, so each run after the first has to replace an
		// existing file.
		std::vector<std::string> arguments = {"--pdf", folder.File("page.xhtml"), "--out", folder.File("page.pdf")};
		arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
		CommandLineRun run = RunCommandLine(arguments);
		ASSERT_EQ(run.status, 0) << run.err;
		std::string size = Info(folder.File("page.pdf"))["Page size"];
		EXPECT_EQ(size.substr(0, strlen(c.size)), c.size) << c.lcAll << "/" << c.lcPaper << "/" << c.lang;
	}
}

TEST_F(PdfCommandTest, AMessagePrintsWithItsHeadersAndStaysUnread)
{
	NeedPoppler();
	const TempFolder& folder = folders.Folder();
	folder.Write("lunch.eml", "From: Carol Reyes <carol@example.org>\nTo: Dave Brown <dave@example.net>\n"
	                          "Subject: Lunch on Friday\nMessage-ID: <1@example.org>\n\n"
	                          "Shall we meet at the new place by the river at noon?\n");
	std::string eml = folder.File("lunch.eml");
	// The value is stored as three bytes without a closing zero. This needs a file system that
	// takes user attributes, hence the message.
	ASSERT_EQ(setxattr(eml.c_str(), "user.MAIL:status", "New", 3, 0), 0) << "user attributes in the temporary folder";
	CommandLineRun run = RunCommandLine({"--pdf", eml, "--out", folder.File("lunch.pdf")});
	ASSERT_EQ(run.status, 0) << run.err;
	std::vector<std::string> lines =
		SqueezedLines(Shell("pdftotext -layout " + Quoted(folder.File("lunch.pdf")) + " -").text);
	// The whole list is compared, so the Message-ID header must not be printed, and the subject
	// comes first without its name.
	EXPECT_EQ(lines, (std::vector<std::string>{
						 Squeezed("Lunch on Friday"), Squeezed("From: Carol Reyes <carol@example.org>"),
						 Squeezed("To: Dave Brown <dave@example.net>"),
						 Squeezed("Shall we meet at the new place by the river at noon?"), Squeezed("Page 1 of 1")}));
	char status[16] = {};
	// One byte is held back so that the zero-filled buffer still ends in a zero, which getxattr
	// doesn't add; the 3 is the length of "New".
	EXPECT_EQ(getxattr(eml.c_str(), "user.MAIL:status", status, sizeof(status) - 1), 3);
	EXPECT_STREQ(status, "New") << "printing is not reading";
}

}  // namespace
