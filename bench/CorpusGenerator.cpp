/*
 * Appends XHTML text to one shared buffer, out, with every choice drawn from one pseudo-random
 * sequence. Generate asks Document for one document after another; Document adds sections until
 * the size is reached, a section adds a heading and blocks, and blocks come down to sentences and
 * words. As all of them draw from the same sequence, a draw added, removed or moved changes what
 * follows it, and so the corpus that results are compared on. Elements nest purely by the order of
 * calls; nothing checks that tags match.
 */
#include "CorpusGenerator.h"

#include <iterator>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// The order matters: Word favours the first 48 entries, "the" to "so". A literal is split where a
// letter that is also a hex digit follows an escape, as in "\xBC" "ber", since the escape would
// otherwise swallow it.
const char* const words[] = {
	"the",
	"of",
	"and",
	"to",
	"in",
	"a",
	"is",
	"that",
	"for",
	"it",
	"as",
	"was",
	"with",
	"be",
	"by",
	"on",
	"not",
	"he",
	"this",
	"are",
	"or",
	"his",
	"from",
	"at",
	"which",
	"but",
	"have",
	"an",
	"had",
	"they",
	"you",
	"were",
	"their",
	"one",
	"all",
	"we",
	"can",
	"her",
	"has",
	"there",
	"been",
	"if",
	"more",
	"when",
	"will",
	"would",
	"who",
	"so",
	"no",
	"document",
	"editor",
	"paragraph",
	"structure",
	"element",
	"attribute",
	"stylesheet",
	"margin",
	"window",
	"selection",
	"message",
	"reply",
	"quotation",
	"signature",
	"heading",
	"river",
	"mountain",
	"harbour",
	"lantern",
	"orchard",
	"meadow",
	"granite",
	"thunder",
	"whisper",
	"compass",
	"voyage",
	"library",
	"chapter",
	"margin",
	"typography",
	"ligature",
	"kerning",
	"baseline",
	"paragraphs",
	"underline",
	"emphasis",
	"caf\xC3\xA9",
	"na\xC3\xAFve",
	"\xC3\xBC"
	"ber",
	"fa\xC3\xA7"
	"ade",
	"r\xC3\xA9sum\xC3\xA9",
	"stra\xC3\x9F"
	"e",
	"\xE2\x80\x9Cquoted\xE2\x80\x9D",
	"\xE6\x97\xA5\xE6\x9C\xAC",
	"\xD0\xBC\xD0\xB8\xD1\x80",
	"carefully",
	"quickly",
	"although",
	"because",
	"between",
	"during",
	"without",
	"another",
	"several",
	"important",
	"different",
	"following",
	"possible",
	"general",
	"example",
	"particular",
	"information",
	"development",
	"government",
	"question",
	"interest",
};

// Texts with references: predefined entities and character references.
const char* const references[] = {
	"&amp;",    "&lt;",    "&gt;",     "&quot;",   "&apos;", "&#233;",    "&#xE9;",
	"&#x2014;", "&#8217;", "&#x201C;", "&#x201D;", "&#169;", "&#x1F600;", "&#160;",
};

const char* const classes[] = {"note", "lead", "aside", "warning", "summary", "intro", "detail", "quote"};
const char* const hosts[] = {"example.org", "example.com", "docs.example.net", "mirror.example.edu"};

}  // namespace

uint64_t CorpusGenerator::Next()
{
	// splitmix64: the same sequence on every platform and library.
	uint64_t z = (state += 0x9E3779B97F4A7C15ull);
	z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
	z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
	return z ^ (z >> 31);
}

const char* CorpusGenerator::Word()
{
	// Short common words far more often than the rest, as in prose.
	unsigned count = std::size(words);
	// Two draws for each word. With 115 entries the first 48 get 55% plus 45% * 48 / 115, about
	// 74% of the picks.
	unsigned pick = Chance(55) ? Below(48) : Below(count);
	return words[pick];
}

void CorpusGenerator::Indent(int depth)
{
	out += '\n';
	out.append(depth, '\t');
}

// The attributes are pasted in as they stand: they bring their own leading space and must already
// be escaped. A trailing slash in them makes an empty element, as Document does for meta and link,
// and then no Close may follow.
void CorpusGenerator::Open(int depth, const char* tag, const std::string& attributes)
{
	Indent(depth);
	out += '<';
	out += tag;
	out += attributes;
	out += '>';
}

void CorpusGenerator::Close(int depth, const char* tag)
{
	Indent(depth);
	out += "</";
	out += tag;
	out += '>';
}

void CorpusGenerator::Sentence()
{
	int length = 6 + (int) Below(14);
	std::string first = Word();
	// Only ASCII letters are raised: "river" becomes "River", while a word that starts with a
	// UTF-8 sequence stays as it is, since changing its first byte alone would break it.
	if (!first.empty() && first[0] >= 'a' && first[0] <= 'z')
		first[0] = (char) (first[0] - 'a' + 'A');
	out += first;
	for (int i = 1; i < length; ++i) {
		out += Chance(8) ? ", " : " ";
		out += Word();
	}
	out += Chance(10) ? "? " : ". ";
}

// Writes no space before or after the run; callers add what they need. No word holds a quote,
// ampersand or angle bracket of ASCII, so a run also fits inside an attribute value.
void CorpusGenerator::InlineRun(int wordCount)
{
	for (int i = 0; i < wordCount; ++i) {
		if (i)
			out += ' ';
		out += Word();
	}
}

void CorpusGenerator::Paragraph(int depth)
{
	std::string attributes;
	if (Chance(30)) {
		attributes += " class=\"";
		attributes += classes[Below(std::size(classes))];
		attributes += '"';
	}
	// Paragraphs, headings and sections share idCounter, which is not reset between documents. Ids
	// stay unique, but a document's text also depends on those generated before it.
	if (Chance(15))
		attributes += " id=\"p" + std::to_string(++idCounter) + "\"";
	Open(depth, "p", attributes);
	// About a third of the paragraphs hold references; the rest are plain text.
	bool withReferences = Chance(35);
	int pieces = 2 + (int) Below(6);
	for (int piece = 0; piece < pieces; ++piece) {
		Sentence();
		// Cases 0 to 4 add inline markup; the other four of the nine outcomes leave the sentence
		// plain.
		switch (Below(9)) {
			case 0:
				out += "<em>";
				InlineRun(1 + (int) Below(3));
				out += "</em> ";
				break;
			case 1:
				out += "<strong>";
				InlineRun(1 + (int) Below(3));
				out += "</strong> ";
				break;
			case 2: {
				out += "<a href=\"http://";
				out += hosts[Below(std::size(hosts))];
				out += "/page/" + std::to_string(Below(5000));
				if (Chance(40))
					out += "?view=full&amp;lang=en";
				out += "\"";
				if (Chance(50)) {
					out += " title=\"";
					InlineRun(2 + (int) Below(3));
					out += "\"";
				}
				out += ">";
				InlineRun(1 + (int) Below(4));
				out += "</a> ";
				break;
			}
			case 3:
				out += "<code>";
				out += Word();
				out += "()</code> ";
				break;
			case 4:
				out += "<span class=\"";
				out += classes[Below(std::size(classes))];
				out += "\"><em>";
				InlineRun(1 + (int) Below(2));
				out += "</em> ";
				out += Word();
				out += "</span> ";
				break;
			default:
				break;
		}
		if (withReferences && Chance(45)) {
			out += references[Below(std::size(references))];
			out += ' ';
		}
	}
	if (Chance(5))
		out += "<br/>";
	// Written directly, because Close would put a newline and tabs into the paragraph's text.
	out += "</p>";
}

void CorpusGenerator::Heading(int depth, int level)
{
	// The level must be a single digit. Document passes 1 and Section passes 2 to 5.
	char tag[3] = {'h', (char) ('0' + level), 0};
	Open(depth, tag, " id=\"h" + std::to_string(++idCounter) + "\"");
	InlineRun(2 + (int) Below(6));
	if (Chance(20))
		out += " &#x2014; part " + std::to_string(Below(20));
	out += "</";
	out += tag;
	out += '>';
}

void CorpusGenerator::List(int depth, int nesting)
{
	const char* tag = Chance(50) ? "ul" : "ol";
	Open(depth, tag, Chance(30) ? " class=\"compact\"" : "");
	int items = 2 + (int) Below(6);
	for (int i = 0; i < items; ++i) {
		Open(depth + 1, "li");
		InlineRun(3 + (int) Below(12));
		if (Chance(20)) {
			out += " <em>";
			out += Word();
			out += "</em>";
		}
		// Lists start at nesting 0, so they go four deep at most. The inner list is two levels
		// further in because the item itself sits at depth + 1.
		if (nesting < 3 && Chance(12))
			List(depth + 2, nesting + 1);
		out += "</li>";
	}
	Close(depth, tag);
}

void CorpusGenerator::Table(int depth)
{
	// Gives 2 to 5 columns and 2 to 9 body rows; the header uses the same column count, so the
	// rows match.
	int columns = 2 + (int) Below(4);
	int rows = 2 + (int) Below(8);
	Open(depth, "table", " class=\"data\" summary=\"figures\" border=\"0\"");
	Open(depth + 1, "thead");
	Open(depth + 2, "tr");
	for (int c = 0; c < columns; ++c) {
		Open(depth + 3, "th", " scope=\"col\"");
		out += Word();
		out += "</th>";
	}
	Close(depth + 2, "tr");
	Close(depth + 1, "thead");
	Open(depth + 1, "tbody");
	for (int r = 0; r < rows; ++r) {
		Open(depth + 2, "tr", r % 2 ? " class=\"odd\"" : " class=\"even\"");
		for (int c = 0; c < columns; ++c) {
			Open(depth + 3, "td", c == 0 ? " align=\"left\"" : " align=\"right\"");
			if (c == 0)
				InlineRun(1 + (int) Below(3));
			else
				out += std::to_string(Below(100000)) + (Chance(10) ? " &#8364;" : "");
			out += "</td>";
		}
		Close(depth + 2, "tr");
	}
	Close(depth + 1, "tbody");
	Close(depth, "table");
}

void CorpusGenerator::Block(int depth, int nesting)
{
	// One draw decides the kind, so the bounds below are running totals: 55% paragraphs, 10%
	// lists, 5% tables, 5% comments, 4% preformatted, 3% images, and 18% boxes (8% blockquote, 10%
	// div).
	unsigned pick = Below(100);
	if (pick < 55)
		Paragraph(depth);
	else if (pick < 65)
		List(depth, 0);
	else if (pick < 70)
		Table(depth);
	else if (pick < 75) {
		Indent(depth);
		out += "<!-- ";
		InlineRun(3 + (int) Below(8));
		out += " -->";
	}
	else if (pick < 79) {
		Open(depth, "pre");
		for (int line = 0; line < 3; ++line) {
			out += "\n  ";
			InlineRun(2 + (int) Below(5));
			out += " &lt;tag&gt; = 1;";
		}
		out += "</pre>";
	}
	else if (pick < 82) {
		Indent(depth);
		out += "<img src=\"images/figure" + std::to_string(Below(300)) + ".png\" alt=\"";
		InlineRun(2);
		out += "\" width=\"320\" height=\"200\"/>";
	}
	else if (nesting < 9) {
		// Quotations and boxes nest, giving the deeper levels.
		const char* tag = pick < 90 ? "blockquote" : "div";
		Open(depth, tag, std::string(" class=\"") + classes[Below(std::size(classes))] + "\"");
		// A box holds two blocks on average and 18% of blocks are boxes, so each level yields
		// about 0.36 boxes per box and the recursion dies out. The nesting limit bounds it for
		// certain.
		int blocks = 1 + (int) Below(3);
		for (int i = 0; i < blocks; ++i)
			Block(depth + 1, nesting + 1);
		Close(depth, tag);
	}
	else
		Paragraph(depth);
}

void CorpusGenerator::Section(int depth, int nesting)
{
	Open(depth, "div", " class=\"section\" id=\"s" + std::to_string(++idCounter) + "\"");
	Heading(depth + 1, 2 + nesting);
	int blocks = 3 + (int) Below(8);
	for (int i = 0; i < blocks; ++i)
		Block(depth + 1, nesting);
	if (nesting < 3 && Chance(40))
		Section(depth + 1, nesting + 1);
	Close(depth, "div");
}

std::string CorpusGenerator::Document(size_t approximateBytes)
{
	// Starts afresh but keeps the capacity. The extra 16 KB leave room for the last section to run
	// past the requested size without the buffer growing.
	out.clear();
	out.reserve(approximateBytes + 16384);
	out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
	out += "<!-- Generated for the benchmark; every run makes the same bytes. -->\n";
	out += "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">";
	Open(1, "head");
	Open(2, "title");
	InlineRun(4);
	out += "</title>";
	Open(2, "meta", " name=\"generator\" content=\"tarnwick bench\"/");
	Open(2, "link", " rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/");
	Close(1, "head");
	Open(1, "body", " class=\"article\"");
	Heading(2, 1);
	// The size is tested between sections only, so the result can exceed it by a whole section
	// plus the closing tags. A tiny size gives a body with just its heading.
	while (out.size() < approximateBytes)
		Section(2, 0);
	Close(1, "body");
	out += "\n</html>\n";
	return out;
}

std::vector<std::string> CorpusGenerator::Generate(size_t totalBytes)
{
	std::vector<std::string> documents;
	size_t total = 0;
	while (total < totalBytes) {
		// Asks for 102400 to 409599 bytes. The total counts the real sizes, which may be larger.
		documents.push_back(Document(100 * 1024 + Below(300 * 1024)));
		total += documents.back().size();
	}
	return documents;
}
