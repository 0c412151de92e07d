#include "tests/support/CommandLineRun.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>


TEST(CheckCommand, ReportsEachFile)
{
	TempFolder folder;
	folder.Write("good.xml", "<a><b/></a>");
	folder.Write("bad.xml", "<doc>\n  <p>fine</p>\n  <\xC3\xA9 a='1' / >\n</doc>");
	folder.Write("comment.xml", "<a>\n<!-- open\nand on");
	CommandLineRun outcome = RunCommandLine({"--check", folder.File("good.xml"), folder.File("bad.xml"), folder.File("missing.xml"),
	                       folder.File("comment.xml")});
	EXPECT_EQ(outcome.status, 1);
	EXPECT_EQ(outcome.out,
	          folder.File("good.xml") + ": ok\n" +
	          folder.File("bad.xml") + ":3:13: Invalid XML, somewhere near:\\n\\n >\\n</doc>\n" +
	          folder.File("missing.xml") + ": Couldn't open file. (" + strerror(ENOENT) + ")\n" +
	          folder.File("comment.xml") + ":2:1: Invalid XML, somewhere near:\\n\\n<!-- open\\nand on\n");
}

TEST(CheckCommand, AllGoodIsSuccess)
{
	TempFolder folder;
	folder.Write("a.xml", "<a/>");
	folder.Write("empty.xml", "");
	CommandLineRun outcome = RunCommandLine({"--check", folder.File("a.xml"), folder.File("empty.xml")});
	EXPECT_EQ(outcome.status, 0);
	EXPECT_EQ(outcome.out, folder.File("a.xml") + ": ok\n" + folder.File("empty.xml") + ": ok\n");
}

TEST(CheckCommand, AFolderIsNotAFile)
{
	TempFolder folder;
	CommandLineRun outcome = RunCommandLine({"--check", folder.Path()});
	EXPECT_EQ(outcome.status, 1);
	EXPECT_EQ(outcome.out, folder.Path() + ": Couldn't open file. (" + strerror(EISDIR) + ")\n");
}

TEST(CheckCommand, RepairedAndNonXMLFilesAreNotOk)
{
	TempFolder folder;
	folder.Write("mismatched.xml", "<doc>\n  <p>one <b>bold</p>\n  <p x=1>two</p>\n</doc>");
	folder.Write("open.xml", "<doc>\n<p>never closed");
	folder.Write("note.txt", "Remember the milk.\n");
	folder.Write("mail.txt", "From: Ann <ann@example.org>\n\nHi\n");
	CommandLineRun outcome = RunCommandLine(
		{"--check", folder.File("mismatched.xml"), folder.File("open.xml"), folder.File("note.txt"), folder.File("mail.txt")});
	EXPECT_EQ(outcome.status, 1);
	const std::string noElement = ": it isn't an XML document (it doesn't start with an element)\n";
	EXPECT_EQ(outcome.out,
	          folder.File("mismatched.xml") + ":2:17: repaired: <b> had no end tag; </p> closed it\n" +
	          folder.File("mismatched.xml") + ":3:8: repaired: the value of the attribute x had no quotes\n" +
	          folder.File("open.xml") + ":1:1: repaired: <doc> had no end tag; the end of the file closed it\n" +
	          folder.File("open.xml") + ":2:1: repaired: <p> had no end tag; the end of the file closed it\n" +
	          folder.File("note.txt") + noElement + folder.File("mail.txt") + noElement);
}

TEST(ResaveCommand, ARepairedFileIsWrittenSayingWhatWasRepaired)
{
	TempFolder folder;
	folder.Write("in.xml", "<doc><p>one <b>bold</p></doc>");
	CommandLineRun outcome = RunCommandLine({"--resave", folder.File("in.xml"), folder.File("out.xml")});
	EXPECT_EQ(outcome.status, 0);
	EXPECT_EQ(outcome.err, folder.File("in.xml") + ":1:20: repaired: <b> had no end tag; </p> closed it\n");
	EXPECT_EQ(folder.Read("out.xml"), "<doc><p>one <b>bold</b></p></doc>");

	folder.Write("note.txt", "Not XML at all.");
	CommandLineRun refused = RunCommandLine({"--resave", folder.File("note.txt"), folder.File("out2.xml")});
	EXPECT_EQ(refused.status, 1);
	EXPECT_EQ(refused.err, folder.File("note.txt") + ": it isn't an XML document (it doesn't start with an element)\n");
	EXPECT_NE(access(folder.File("out2.xml").c_str(), F_OK), 0) << "nothing written";
}

TEST(ResaveCommand, KeepsTheFilesEncoding)
{
	TempFolder folder;
	// Each unchanged file comes back byte for byte: UTF-8 (even with a byte
	// order mark), Latin-1 (the reference stays one), windows-1252, UTF-16.
	const std::string files[] = {
		"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<r>caf\xC3\xA9</r>",
		"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r t=\"\xE9\">caf\xE9 &#8364;</r>",
		"<?xml version='1.0' encoding='windows-1252'?><r>\x93" "caf\xE9\x94</r>",
		std::string("\xFE\xFF\0<\0r\0>\x20\xAC\0<\0/\0r\0>", 18),
		std::string("<\0?\0x\0m\0l\0 \0?\0>\0<\0r\0>\0\xAC\x20<\0/\0r\0>\0", 32),
	};
	for (const std::string& in : files) {
		folder.Write("in.xml", in);
		CommandLineRun outcome = RunCommandLine({"--resave", folder.File("in.xml"), folder.File("out.xml")});
		EXPECT_EQ(outcome.status, 0) << outcome.err;
		EXPECT_EQ(folder.Read("out.xml"), in);
	}
}

TEST(ResaveCommand, WritesTheDocumentBack)
{
	TempFolder folder;
	std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r z='1' a=\"2\">x &#233; &amp;<e></e></r>\n";
	folder.Write("in.xml", text);
	CommandLineRun outcome = RunCommandLine({"--resave", folder.File("in.xml"), folder.File("out.xml")});
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(folder.Read("out.xml"),
	          "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r a=\"2\" z=\"1\">x \xC3\xA9 &amp;<e/></r>");
}

TEST(ResaveCommand, InPlaceKeepsPermissions)
{
	TempFolder folder;
	folder.Write("doc.xml", "<r>text</r>");
	chmod(folder.File("doc.xml").c_str(), 0640);
	EXPECT_EQ(RunCommandLine({"--resave", folder.File("doc.xml"), folder.File("doc.xml")}).status, 0);
	EXPECT_EQ(folder.Read("doc.xml"), "<r>text</r>");
	struct stat info;
	ASSERT_EQ(stat(folder.File("doc.xml").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ResaveCommand, FailuresLeaveTheTargetAsItWas)
{
	TempFolder folder;
	folder.Write("bad.xml", "<a x>");
	folder.Write("out.xml", "precious");
	CommandLineRun invalid = RunCommandLine({"--resave", folder.File("bad.xml"), folder.File("out.xml")});
	EXPECT_EQ(invalid.status, 1);
	EXPECT_EQ(invalid.err, folder.File("bad.xml") + ":1:4: Invalid XML, somewhere near:\\n\\nx>\n");
	EXPECT_EQ(folder.Read("out.xml"), "precious");

	folder.Write("good.xml", "<a/>");
	CommandLineRun unwritable = RunCommandLine({"--resave", folder.File("good.xml"), folder.File("no/such/folder/out.xml")});
	EXPECT_EQ(unwritable.status, 1);
	EXPECT_NE(unwritable.err.find("Couldn't open file."), std::string::npos) << unwritable.err;
}

TEST(CommandLine, UnknownArgumentsShowUsage)
{
	for (std::vector<std::string> arguments : {std::vector<std::string>{"--bogus"}, {"--resave", "only-one"}, {"--check"}}) {
		CommandLineRun outcome = RunCommandLine(arguments);
		EXPECT_EQ(outcome.status, 2);
		EXPECT_NE(outcome.err.find("usage:"), std::string::npos);
	}
}

TEST(MessageCommands, MessageToXMLAndBack)
{
	TempFolder folder;
	folder.Write("in.txt", "Subject: Hi\r\nX-Other: dropped\r\n\r\nOn 1 May, Ann wrote:\r\n> see *this*\r\n");
	CommandLineRun parsed = RunCommandLine({"--message-to-xml", folder.File("in.txt")});
	EXPECT_EQ(parsed.status, 0) << parsed.err;
	EXPECT_EQ(parsed.out,
	          "<message><head><title>Hi\r\n</title></head><body><blockquote><attribution> Ann wrote:\r\n</attribution>"
	          "<p>see <i>this</i>\r\n</p></blockquote></body></message>");
	EXPECT_EQ(parsed.err, "");

	folder.Write("tree.xml", parsed.out);
	CommandLineRun written = RunCommandLine({"--xml-to-message", folder.File("tree.xml")});
	EXPECT_EQ(written.status, 0) << written.err;
	EXPECT_EQ(written.out, "Subject: Hi\n\nAnn wrote:\n> see _this_\n");
}

TEST(MessageCommands, FailuresAreReported)
{
	TempFolder folder;
	folder.Write("other.xml", "<doc/>");
	folder.Write("broken.xml", "<message>\n<");
	struct Case {
		std::vector<std::string> arguments;
		std::string err;
	} cases[] = {
		{{"--message-to-xml", folder.File("missing.txt")},
		 folder.File("missing.txt") + ": Couldn't open file. (" + strerror(ENOENT) + ")\n"},
		{{"--xml-to-message", folder.File("missing.xml")},
		 folder.File("missing.xml") + ": Couldn't open file. (" + strerror(ENOENT) + ")\n"},
		{{"--xml-to-message", folder.File("other.xml")},
		 folder.File("other.xml") + ": Not a message: the document element must be \"message\".\n"},
		{{"--xml-to-message", folder.File("broken.xml")}, folder.File("broken.xml") + ":2:2: Invalid XML, somewhere near:\\n\\n\n"},
	};
	for (const Case& c : cases) {
		CommandLineRun outcome = RunCommandLine(c.arguments);
		EXPECT_EQ(outcome.status, 1) << c.arguments[1];
		EXPECT_EQ(outcome.out, "");
		EXPECT_EQ(outcome.err, c.err);
	}
}

TEST(CheckCommand, EveryShippedDataFileReads)
{
	const char* top = getenv("TARNWICK_SOURCE_DIR");
	ASSERT_TRUE(top) << "run through ctest";
	std::vector<std::string> arguments{"--check"};
	for (const char* folder : {"Stylesheets", "Aux-Docs", "Prototype Documents"}) {
		std::string path = std::string(top) + "/" + folder;
		if (DIR* dir = opendir(path.c_str())) {
			while (dirent* entry = readdir(dir)) {
				if (entry->d_name[0] != '.')
					arguments.push_back(path + "/" + entry->d_name);
			}
			closedir(dir);
		}
	}
	ASSERT_GT(arguments.size(), 2u);
	CommandLineRun outcome = RunCommandLine(arguments);
	EXPECT_EQ(outcome.status, 0) << outcome.out;
}
