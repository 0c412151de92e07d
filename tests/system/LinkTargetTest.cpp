/*
 * Checks how a link found in a document is sorted into a kind and turned into a path, a fragment
 * or a URL, and how a path becomes a file URI. A table of links runs through Resolve against one
 * document path, and the kind that comes back decides which fields of the result are compared.
 * Further cases resolve with an empty document path, where relative links have no folder to start
 * from.
 */
#include "system/LinkTarget.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Kinds are compared as words so that a failed check prints a readable name. The question mark
// covers a value outside the enumerators.
const char* KindName(LinkTarget::Kind kind)
{
	switch (kind) {
		case LinkTarget::Fragment:
			return "fragment";
		case LinkTarget::LocalFile:
			return "file";
		case LinkTarget::OutsideURL:
			return "url";
		case LinkTarget::NoLocation:
			return "no location";
		case LinkTarget::Malformed:
			return "malformed";
	}
	return "?";
}

TEST(LinkTarget, RelativeLinksResolveAgainstTheDocumentsFolderAsPaths)
{
	// Links start from /home/ann/book, three levels deep. The case with five ".." steps therefore
	// climbs past the root and stays there, giving /etc/passwd.
	const std::string document = "/home/ann/book/ch01.xhtml";
	struct Case {
		const char* link;
		const char* kind;
		const char* result;  // the path, the fragment or the URL
		const char* fragment;
	} cases[] = {
		{"ch02.html", "file", "/home/ann/book/ch02.html", ""},
		{"  ch02.html\n", "file", "/home/ann/book/ch02.html", ""},
		{"./img/a.png", "file", "/home/ann/book/img/a.png", ""},
		{"../other/x.xml#chapter%202", "file", "/home/ann/other/x.xml", "chapter 2"},
		{"../../../../../etc/passwd", "file", "/etc/passwd", ""},
		{"/usr/share/doc/", "file", "/usr/share/doc", ""},
		{"sub//deeper/./../z.txt", "file", "/home/ann/book/sub/z.txt", ""},
		{"My%20Notes.txt?page=2#top", "file", "/home/ann/book/My Notes.txt", "top"},
		{"caf%C3%A9.xhtml", "file", "/home/ann/book/caf\xC3\xA9.xhtml", ""},
		// An escape that is none stays as written.
		{"100%.txt", "file", "/home/ann/book/100%.txt", ""},
		// Escaped dots are dots.
		{"%2E%2E/up.txt", "file", "/home/ann/up.txt", ""},
		{"#understanding-ownership", "fragment", "understanding-ownership", ""},
		{"#caf%C3%A9", "fragment", "caf\xC3\xA9", ""},
		{"#", "fragment", "", ""},
		{"?q=1#here", "fragment", "here", ""},
		{"https://example.org/a#b", "url", "https://example.org/a#b", ""},
		{"URL:mailto:ann@example.org", "url", "mailto:ann@example.org", ""},
		{"file:///bin/sh", "url", "file:///bin/sh", ""},
		{"javascript:alert(1)", "url", "javascript:alert(1)", ""},
		{"//server/share/x", "url", "file://server/share/x", ""},
		// A name must not carry a slash or a NUL that the link did not show.
		{"a%2F..%2F..%2Fsecret", "malformed", "", ""},
		{"x%00.txt", "malformed", "", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.link);
		LinkTarget target = LinkTarget::Resolve(c.link, document);
		EXPECT_STREQ(KindName(target.kind), c.kind);
		// Each kind fills its own fields, so only those are compared. For a malformed link the
		// kind is the whole expectation.
		if (target.kind == LinkTarget::LocalFile) {
			EXPECT_EQ(target.path, c.result);
			EXPECT_EQ(target.fragment, c.fragment);
		}
		else if (target.kind == LinkTarget::Fragment) {
			EXPECT_EQ(target.fragment, c.result);
		}
		else if (target.kind == LinkTarget::OutsideURL) {
			EXPECT_EQ(target.url, c.result);
		}
	}
}

TEST(LinkTarget, ADocumentWithoutAFileResolvesOnlyWhatNeedsNoFolder)
{
	EXPECT_EQ(LinkTarget::Resolve("ch02.html", "").kind, LinkTarget::NoLocation);
	EXPECT_EQ(LinkTarget::Resolve("../x.xml#a", "").kind, LinkTarget::NoLocation);
	EXPECT_EQ(LinkTarget::Resolve("#a", "").kind, LinkTarget::Fragment);
	LinkTarget absolute = LinkTarget::Resolve("/tmp/x.txt", "");
	EXPECT_EQ(absolute.kind, LinkTarget::LocalFile);
	EXPECT_EQ(absolute.path, "/tmp/x.txt");
	EXPECT_EQ(LinkTarget::Resolve("http://example.org/", "").kind, LinkTarget::OutsideURL);
}

TEST(LinkTarget, AFileURIEscapesEverythingButPlainNamesAndSlashes)
{
	// A bare # or ? would begin a fragment or a query, so they become %23 and %3F.
	EXPECT_EQ(LinkTarget::FileURI("/home/ann/My Notes #1?.txt"), "file:///home/ann/My%20Notes%20%231%3F.txt");
	EXPECT_EQ(LinkTarget::FileURI("/tmp/caf\xC3\xA9/a-b_c.~d"), "file:///tmp/caf%C3%A9/a-b_c.~d");
	EXPECT_EQ(LinkTarget::FileName("/home/ann/book/ch02.html"), "ch02.html");
}

}  // namespace
