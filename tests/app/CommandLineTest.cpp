#include "app/CommandLine.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Outcome {
	int status;
	std::string out;
	std::string err;
};

Outcome RunTarnwick(std::vector<std::string> arguments)
{
	arguments.insert(arguments.begin(), "tarnwick");
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	char *outText = nullptr, *errText = nullptr;
	size_t outLength = 0, errLength = 0;
	FILE* out = open_memstream(&outText, &outLength);
	FILE* err = open_memstream(&errText, &errLength);
	int status = CommandLine((int) arguments.size(), argv.data(), out, err).Run();
	fclose(out);
	fclose(err);
	Outcome outcome{status, std::string(outText, outLength), std::string(errText, errLength)};
	free(outText);
	free(errText);
	return outcome;
}

}  // namespace

TEST(CheckCommand, ReportsEachFile)
{
	TempFolder folder;
	folder.Write("good.xml", "<a><b/></a>");
	folder.Write("bad.xml", "<doc>\n  <p>fine</p>\n  <\xC3\xA9 a='1' / >\n</doc>");
	folder.Write("comment.xml", "<a>\n<!-- open\nand on");
	Outcome outcome = RunTarnwick({"--check", folder.File("good.xml"), folder.File("bad.xml"), folder.File("missing.xml"),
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
	Outcome outcome = RunTarnwick({"--check", folder.File("a.xml"), folder.File("empty.xml")});
	EXPECT_EQ(outcome.status, 0);
	EXPECT_EQ(outcome.out, folder.File("a.xml") + ": ok\n" + folder.File("empty.xml") + ": ok\n");
}

TEST(CheckCommand, AFolderIsNotAFile)
{
	TempFolder folder;
	Outcome outcome = RunTarnwick({"--check", folder.Path()});
	EXPECT_EQ(outcome.status, 1);
	EXPECT_EQ(outcome.out, folder.Path() + ": Couldn't open file. (" + strerror(EISDIR) + ")\n");
}

TEST(ResaveCommand, WritesTheDocumentBack)
{
	TempFolder folder;
	std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r z='1' a=\"2\">x &#233; &amp;<e></e></r>\n";
	folder.Write("in.xml", text);
	Outcome outcome = RunTarnwick({"--resave", folder.File("in.xml"), folder.File("out.xml")});
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(folder.Read("out.xml"),
	          "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r a=\"2\" z=\"1\">x \xC3\xA9 &amp;<e/></r>");
}

TEST(ResaveCommand, InPlaceKeepsPermissions)
{
	TempFolder folder;
	folder.Write("doc.xml", "<r>text</r>");
	chmod(folder.File("doc.xml").c_str(), 0640);
	EXPECT_EQ(RunTarnwick({"--resave", folder.File("doc.xml"), folder.File("doc.xml")}).status, 0);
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
	Outcome invalid = RunTarnwick({"--resave", folder.File("bad.xml"), folder.File("out.xml")});
	EXPECT_EQ(invalid.status, 1);
	EXPECT_EQ(invalid.err, folder.File("bad.xml") + ":1:4: Invalid XML, somewhere near:\\n\\nx>\n");
	EXPECT_EQ(folder.Read("out.xml"), "precious");

	folder.Write("good.xml", "<a/>");
	Outcome unwritable = RunTarnwick({"--resave", folder.File("good.xml"), folder.File("no/such/folder/out.xml")});
	EXPECT_EQ(unwritable.status, 1);
	EXPECT_NE(unwritable.err.find("Couldn't open file."), std::string::npos) << unwritable.err;
}

TEST(CommandLine, UnknownArgumentsShowUsage)
{
	for (std::vector<std::string> arguments : {std::vector<std::string>{"--bogus"}, {"--resave", "only-one"}, {"--check"}}) {
		Outcome outcome = RunTarnwick(arguments);
		EXPECT_EQ(outcome.status, 2);
		EXPECT_NE(outcome.err.find("usage:"), std::string::npos);
	}
}

TEST(MessageCommands, MessageToXMLAndBack)
{
	TempFolder folder;
	folder.Write("in.txt", "Subject: Hi\r\nX-Other: dropped\r\n\r\nOn 1 May, Ann wrote:\r\n> see *this*\r\n");
	Outcome parsed = RunTarnwick({"--message-to-xml", folder.File("in.txt")});
	EXPECT_EQ(parsed.status, 0) << parsed.err;
	EXPECT_EQ(parsed.out,
	          "<message><head><title>Hi\r\n</title></head><body><blockquote><attribution> Ann wrote:\r\n</attribution>"
	          "<p>see <i>this</i>\r\n</p></blockquote></body></message>");
	EXPECT_EQ(parsed.err, "");

	folder.Write("tree.xml", parsed.out);
	Outcome written = RunTarnwick({"--xml-to-message", folder.File("tree.xml")});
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
		Outcome outcome = RunTarnwick(c.arguments);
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
	Outcome outcome = RunTarnwick(arguments);
	EXPECT_EQ(outcome.status, 0) << outcome.out;
}
