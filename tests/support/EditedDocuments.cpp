/*
 * Keeps five XML documents as string constants and gathers them in one list with two prototypes
 * read from disk. The constants need no data folder, so a caller has them even when reading fails.
 * Characters outside ASCII are hex escapes of their UTF-8 bytes or numeric references.
 */
#include "EditedDocuments.h"

#include <fstream>
#include <sstream>

// The last e is written \x65 because a hex escape takes in every hex digit that follows: \xA9e
// would be one number too large for a char.
const char* const EditedDocuments::article =
	"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	"<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<title>Field notes</title>\n</head>\n<body>\n"
	"<h1>Field notes</h1>\n"
	"<p>The <em>first</em> walk went north, past the mill &amp; the \"old\" bridge; it's a long way.</p>\n"
	"<p>Na&#239;ve readers <strong>often</strong> skip the <a href=\"http://example.org/map\">map</a> -- "
	"don't.</p>\n"
	"<ul>\n<li>Boots</li>\n<li>A flask of <code>tea</code></li>\n</ul>\n"
	"<blockquote><p>Walk slowly, and look up.</p></blockquote>\n"
	"<pre>north  2 km\nwest   5 km</pre>\n"
	"<ol><li>One</li><li>Two</li></ol>\n"
	"<p>Caf\xC3\xA9 at the end, cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65.</p>\n"
	"</body>\n</html>\n";

// Has characters of three bytes and one of four, so byte offsets and character counts drift apart.
const char* const EditedDocuments::nested =
	"<html><head><title>Nest</title></head><body>"
	"<h2>One <em>two</em></h2>"
	"<p>A <strong>bold <em>and slanted</em> word</strong>, then <code>x &lt; y</code>.</p>"
	"<ul><li>Top<ul><li>Inner <b>b</b></li><li>Second</li></ul></li><li>Last</li></ul>"
	"<p></p>"
	"<h3>Code</h3>"
	"<pre>if (a)\n\tb();</pre>"
	"<p>\xE6\x97\xA5\xE6\x9C\xAC and \xF0\x9F\x98\x80 end.</p>"
	"</body></html>";

const char* const EditedDocuments::marked = "<?xml version=\"1.0\"?>\n<!-- kept -->\n"
											"<html><body><p>Before<!-- inside --> after.</p>"
											"<pre><![CDATA[<raw> & text]]></pre>"
											"<?note here?><p>Short.</p></body></html>\n";

const char* const EditedDocuments::reply =
	"<message>\n<head>\n<title>Re: the walk</title>\n<to>ann@example.org</to>\n</head>\n<body>\n"
	"<attribution>Ann wrote:</attribution>\n"
	"<blockquote><p>Are you coming on Sunday?</p><p>Bring the map.</p></blockquote>\n"
	"<p>Yes, I'll be there -- with the map.</p>\n"
	"<signature>Ben</signature>\n"
	"</body>\n</message>\n";

const char* const EditedDocuments::plain =
	"<?xml version=\"1.0\"?>\n"
	"<inventory kind=\"tools\">\n"
	"  <item id=\"1\"><name>Hammer</name><count>3</count></item>\n"
	"  <item id=\"2\"><name>Saw &amp; blade</name><count>1</count><note>Keep <b>dry</b>.</note></item>\n"
	"</inventory>\n";

std::string EditedDocuments::Shipped(const std::string& dataFolder, const std::string& name)
{
	std::ifstream in(dataFolder + name, std::ios::binary);
	std::stringstream text;
	// A file that didn't open adds nothing, so a missing file and an empty one both give an empty
	// string.
	text << in.rdbuf();
	return text.str();
}

std::vector<std::string> EditedDocuments::All(const std::string& dataFolder)
{
	std::vector<std::string> documents = {article, nested, marked, reply, plain};
	for (const char* prototype : {"XHTML Document", "E-mail Message"}) {
		std::string text = Shipped(dataFolder, std::string("Prototype Documents/") + prototype);
		// An unreadable prototype is left out: the list has five to seven documents, the constants
		// at indexes 0 to 4.
		if (!text.empty())
			documents.push_back(text);
	}
	return documents;
}
