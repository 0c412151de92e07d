/*
 * Feeds HTML, single-byte text and whole mail messages to the converters and compares the UTF-8
 * that comes out. The tables pair an input with its exact output, including malformed input, which
 * still has to give readable text. The last tests cover input that is no message and decoding on
 * several threads at once.
 */
#include "platform/HtmlText.h"
#include "platform/MimeDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(HtmlText, BlocksBreaksReferencesAndLinks)
{
	const struct {
		const char* html;
		const char* text;
	} cases[] = {
		{"<p>One</p><p>Two</p>", "One\n\nTwo\n"},
		{"a<br>b<BR/>c", "a\nb\nc\n"},
		{"  many \n  blanks\t here ", "many blanks here\n"},
		{"&lt;&amp;&gt; &#233;&#xE9; &eacute;&nbsp;x &bogus; & alone", "<&> \u00e9\u00e9 \u00e9 x &bogus; & alone\n"},
		{"<a href=\"http://e.org/a?b=1&amp;c=2\">the page</a>.", "the page <http://e.org/a?b=1&c=2>.\n"},
		{"<a href='http://e.org/'>http://e.org/</a>", "http://e.org/\n"},
		{"<a href=mailto:x@e.org>x@e.org</a>", "x@e.org\n"},
		{"<a href=\"javascript:go()\">go</a>", "go\n"},
		{"<html><head><title>T</title><style>p{}</style></head><body><script>var a = '<p>';</script>"
	     "Text<!-- <p>hidden</p> --></body></html>",
	     "Text\n"},
		{"<ul><li>one</li><li>two</li></ul>", "one\n\ntwo\n"},
		{"<table><tr><td>a</td><td>b</td></tr></table>", "a b\n"},
		{"unclosed <b", "unclosed\n"},
		{"", ""},
	};
	// Block elements are parted by a blank line and the text ends in one newline, but empty input
	// stays empty. A link's address is added only if it is a web address that differs from the
	// link's text.
	for (const auto& c : cases)
		EXPECT_EQ(HtmlText::Convert(c.html), c.text) << c.html;
}

TEST(MimeDecoder, CharsetsAndTheirFallbacks)
{
	const struct {
		std::string bytes;
		const char* charset;
		const char* text;
	} cases[] = {
		{"caf\xe9", "iso-8859-1", "caf\u00e9"},
		{"\x93q\x94 \x80", "ISO-8859-1", "\u201cq\u201d \u20ac"},  // what senders mean by it
		{"\x93q\x94 \x80", "windows-1252", "\u201cq\u201d \u20ac"},
		{"\xbe", "iso-8859-15", "\u0178"},
		{"caf\xc3\xa9", "iso-8859-1", "caf\u00e9"},  // UTF-8 under a single-byte label
		{"caf\xe9", "utf-8", "caf\u00e9"},           // not UTF-8 after all
		{"caf\xe9", "", "caf\u00e9"},
		{"caf\xe9", "x-unknown", "caf\u00e9"},
		{"plain", "x-unknown", "plain"},
		{"\xc4\xe5", "koi8-r", "\u0434\u0415"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(MimeDecoder::ToUTF8(c.bytes, c.charset), c.text) << c.charset;
}

TEST(MimeDecoder, NotAMessageIsLeftToTheCaller)
{
	std::string text = "unchanged";
	// On false the output string keeps what it held, so a caller can go on with its own text.
	EXPECT_FALSE(MimeDecoder::Decode("", &text));
	EXPECT_EQ(text, "unchanged");
}

TEST(MimeDecoder, ThreadsDecodeAtOnce)
{
	const std::string message = "Subject: =?ISO-8859-1?Q?Caf=E9?=\nMIME-Version: 1.0\n"
								"Content-Type: text/plain; charset=ISO-8859-1\n"
								"Content-Transfer-Encoding: quoted-printable\n\ncr=E8me\n";
	// Sized before the threads start and never resized, so each thread's reference to its own
	// string stays valid and no lock is needed.
	std::vector<std::string> results(4);
	std::vector<std::thread> threads;
	for (std::string& result : results)
		threads.emplace_back([&] {
			for (int i = 0; i < 50; ++i)
				MimeDecoder::Decode(message, &result);
		});
	for (std::thread& thread : threads)
		thread.join();
	// One copy of the message after 50 rounds shows that Decode replaces the string and does not
	// append to it.
	for (const std::string& result : results)
		EXPECT_EQ(result, "Subject: Caf\u00e9\nMIME-Version: 1.0\n\ncr\u00e8me\n");
}

}  // namespace
