/*
 * Tests the desktop side of System against the headless platform: links handed on or refused with
 * an alert, the clipboard, the trash, file types, program detection and file attributes. The
 * fixture installs the headless window system, then points HOME and the XDG folders at a temporary
 * folder, so each test works on files of its own. Tests that need user extended attributes probe
 * for them first and skip what is left where the file system has none.
 */
#include "platform/HeadlessPlatform.h"
#include "system/System.h"
#include "foundation/OSException.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/ReadText.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/UserFolders.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/xattr.h>

namespace {

class DesktopServices : public HeadlessTest {
protected:
	// Skips the test where the temporary folder keeps no user attributes.
	bool AttributesWork(const std::string& file)
	{
		// A probe that works leaves user.probe on the file. Only ENOTSUP counts as unsupported:
		// after another error, such as a missing file, the test goes on and its own checks report
		// the trouble instead of a skip hiding it.
		if (setxattr(file.c_str(), "user.probe", "1", 1, 0) == 0)
			return true;
		return errno != ENOTSUP;
	}

	// The output keeps its zero bytes, so an attribute's terminating zero survives for the
	// comparison.
	std::string Run(const std::string& command) { return CommandOutput(command); }

	UserFolders folders;
};

TEST_F(DesktopServices, OnlyWebMailAndNewsLinksAreHandedOn)
{
	struct Case {
		const char* link;
		const char* opened;  // null: refused
	} cases[] = {
		{"URL:http://example.org/a?b=c", "http://example.org/a?b=c"},
		{"https://example.org/", "https://example.org/"},
		{"HTTP://EXAMPLE.ORG/", "HTTP://EXAMPLE.ORG/"},
		{"ftp://ftp.example.org/pub/", "ftp://ftp.example.org/pub/"},
		{"mailto:someone@example.org", "mailto:someone@example.org"},
		{"news:comp.editors", "news:comp.editors"},
		{"file:///bin/sh", nullptr},
		{"/usr/bin/xterm", nullptr},
		{"URL:/usr/bin/xterm", nullptr},
		{"javascript:alert(1)", nullptr},
		{"smb://host/share", nullptr},
		{"http://example.org/\n--help", nullptr},
		{"", nullptr},
	};
	size_t opened = 0, refused = 0;
	for (const Case& c : cases) {
		// The two counters hold the cases of each kind so far: a link handed on must add exactly
		// one URI, a refused one exactly one alert and no URI. The sizes are asserted before
		// back() is used, which must not be called on an empty list.
		System::OpenURL(c.link);
		if (c.opened) {
			++opened;
			ASSERT_EQ(platform.OpenedURIs().size(), opened) << c.link;
			EXPECT_EQ(platform.OpenedURIs().back(), c.opened);
		}
		else {
			++refused;
			ASSERT_EQ(platform.Alerts().Alerts().size(), refused) << c.link;
			EXPECT_EQ(platform.Alerts().Alerts().back().title, "Tarnwick");
			EXPECT_NE(platform.Alerts().Alerts().back().text.find("can't be opened"), std::string::npos);
			EXPECT_EQ(platform.OpenedURIs().size(), opened) << c.link;
		}
	}
}

TEST_F(DesktopServices, ClipboardOffersXMLAndPlainTextAndReadsEachBack)
{
	System::CopyToClipboard("<p>a &amp; b</p>", "a & b");
	EXPECT_EQ(platform.ClipboardData("text/xml"), "<p>a &amp; b</p>");
	EXPECT_EQ(platform.ClipboardData("text/plain"), "a & b");
	EXPECT_EQ(Str(System::GetClipboardText()), "a & b");
	EXPECT_EQ(Str(System::GetClipboardXML()), "<p>a &amp; b</p>");
	// New text replaces the whole clipboard, so the XML copied before must be gone as well.
	platform.SetClipboardText("from elsewhere");
	EXPECT_EQ(Str(System::GetClipboardText()), "from elsewhere");
	EXPECT_EQ(platform.ClipboardData("text/xml"), "");
	EXPECT_EQ(Str(System::GetClipboardXML()), "") << "plain text alone offers no XML";
	System::CopyToClipboard("<p/>", "");
	EXPECT_EQ(Str(System::GetClipboardText()), "");  // only XML: no text
	platform.SetClipboardXML("<b>x</b>");
	EXPECT_EQ(Str(System::GetClipboardXML()), "<b>x</b>");
	EXPECT_EQ(Str(System::GetClipboardText()), "") << "another program's XML alone is no plain text";
}

TEST_F(DesktopServices, TrashMovesTheFileIntoTheTrashOfItsVolume)
{
	folders.Folder().Write("notes.xml", "<notes/>");
	std::string path = folders.Folder().File("notes.xml");
	System::TrashFile(path.c_str());
	EXPECT_FALSE(std::filesystem::exists(path));
	// XDG_DATA_HOME is .local/share inside the same temporary folder, so the file lands in the
	// home trash: files holds the file itself, info the record that belongs to it.
	std::string trash = folders.Folder().File(".local/share/Trash");
	EXPECT_TRUE(std::filesystem::exists(trash + "/files/notes.xml"));
	EXPECT_TRUE(std::filesystem::exists(trash + "/info/notes.xml.trashinfo"));
	EXPECT_EQ(folders.Folder().Read(".local/share/Trash/files/notes.xml"), "<notes/>");
}

TEST_F(DesktopServices, TrashingAMissingFileRaisesWithTheCode)
{
	try {
		// File() only builds the path and creates nothing, hence the ENOENT expected below.
		System::TrashFile(folders.Folder().File("absent.xml").c_str());
		FAIL() << "no exception";
	}
	catch (const OSException& e) {
		EXPECT_EQ(e.GetDescription(), "Couldn't trash the file.");
		EXPECT_EQ(e.GetError(), ENOENT);
	}
}

TEST_F(DesktopServices, FileTypesComeFromTheAttributeElseFromTheContents)
{
	struct Case {
		const char* name;
		const char* contents;
		const char* type;
	} cases[] = {
		{"a.xml", "<?xml version=\"1.0\"?><a/>", "text/xml"},
		{"b.xhtml", "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"/>", "text/xhtml"},
		{"c.eml", "From: a@example.org\nSubject: hi\n\nbody\n", "text/x-email"},
		{"d.txt", "plain words\n", "text/plain"},
		{"e.png", "\x89PNG\r\n\x1a\n", "image/png"},
	};
	for (const Case& c : cases) {
		folders.Folder().Write(c.name, c.contents);
		EXPECT_EQ(Str(System::GetFileMimeType(folders.Folder().File(c.name).c_str())), c.type) << c.name;
	}
	// The loop found d.txt to be text/plain by its contents, so only the attribute can make it
	// text/x-news. The checks by contents come first and so run even where the rest is skipped.
	std::string news = folders.Folder().File("d.txt");
	if (!AttributesWork(news))
		GTEST_SKIP() << "no user attributes here";
	System::SetFileMimeType(news.c_str(), "text/x-news");
	EXPECT_EQ(Str(System::GetFileMimeType(news.c_str())), "text/x-news");
	System::SetFileMimeType(news.c_str(), "application/xml");  // a Linux name
	EXPECT_EQ(Str(System::GetFileMimeType(news.c_str())), "text/xml");
}

// Links may hand files to the desktop, whose handlers run programs: those
// must be known for what they are, by any of the marks the desktop goes by.
TEST_F(DesktopServices, ProgramsAreKnownByTheirModeOrTheirType)
{
	struct Case {
		const char* name;
		const char* contents;
		bool program;
	} cases[] = {
		{"notes.txt", "plain words\n", false},
		{"picture.png", "\x89PNG\r\n\x1a\n", false},
		{"page.xhtml", "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"/>", false},
		{"setup.exe", "MZ\x90\0\3\0\0\0", true},
		{"launcher.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n", true},
		{"install.sh", "#!/bin/sh\necho hi\n", true},
		{"tool.jar", "PK\3\4", true},
	};
	for (const Case& c : cases) {
		// The contents are C strings, so the conversion for Write stops at the first zero byte:
		// setup.exe holds just the three bytes M, Z and 0x90. Write sets no execute bit, so the
		// programs in the table must be recognized without it.
		folders.Folder().Write(c.name, c.contents);
		EXPECT_EQ(System::IsProgramFile(folders.Folder().File(c.name)), c.program) << c.name;
	}
	// Allowed to run, whatever its name says.
	std::string notes = folders.Folder().File("notes.txt");
	// The same file was no program in the loop; only its mode changes here.
	std::filesystem::permissions(notes, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
	EXPECT_TRUE(System::IsProgramFile(notes));
	// A folder's search bit is no program.
	EXPECT_FALSE(System::IsProgramFile(folders.Folder().Path()));

	std::string text = folders.Folder().File("picture.png");
	if (!AttributesWork(text))
		GTEST_SKIP() << "no user attributes here";
	// The file still holds PNG bytes and has no execute bit, so the attribute alone must turn the
	// answer.
	System::SetFileMimeType(text.c_str(), "application/x-desktop");
	EXPECT_TRUE(System::IsProgramFile(text));
}

TEST_F(DesktopServices, AttributesAreUserExtendedAttributes)
{
	folders.Folder().Write("mail", "Subject: x\n\n");
	std::string path = folders.Folder().File("mail");
	if (!AttributesWork(path))
		GTEST_SKIP() << "no user attributes here";
	EXPECT_EQ(System::WriteStringAttribute(path.c_str(), "MAIL:status", "Pending"), 0);
	// The int is stored as its raw bytes: 5 reads back as 05 00 00 00, which the check below
	// expects of a little-endian machine with four-byte ints.
	int flags = 5;
	EXPECT_EQ(System::WriteFileAttribute(path.c_str(), "MAIL:flags", &flags, sizeof flags), 0);
	std::string value;
	EXPECT_EQ(System::ReadFileAttribute(path.c_str(), "MAIL:status", &value), 0);
	EXPECT_EQ(value, std::string("Pending", 8));  // with its terminating zero
	EXPECT_EQ(System::ReadFileAttribute(path.c_str(), "MAIL:flags", &value), 0);
	EXPECT_EQ(value, std::string("\x05\0\0\0", 4));
	// The error code is the return value itself: ENODATA when the file lacks the attribute, ENOENT
	// when the file is missing.
	EXPECT_EQ(System::ReadFileAttribute(path.c_str(), "MAIL:when", &value), ENODATA);
	EXPECT_EQ(System::ReadFileAttribute(folders.Folder().File("none").c_str(), "MAIL:status", &value), ENOENT);
	// Other programs see the same attribute.
	EXPECT_EQ(Run("getfattr --only-values -n user.MAIL:status '" + path + "' 2>/dev/null"), std::string("Pending", 8));
}

}  // namespace
