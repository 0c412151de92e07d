/*
 * Runs the program's command-line modes and pins down their exit status, standard output and
 * standard error. A test typically fills a temporary folder, hands the arguments to RunCommandLine
 * and compares the outcome with text built from the same paths. Status 0 is success, 1 a file that
 * can't be read, written or accepted, and 2 a wrong call. --check reports on standard output; the
 * other modes put messages on standard error and keep standard output for the document.
 */
#include "tests/support/CommandLineRun.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(CheckCommand, ReportsEachFile)
{
	TempFolder folder;
	folder.Write("good.xml", "<a><b/></a>");
	folder.Write("bad.xml", "<doc>\n  <p>fine</p>\n  <\xC3\xA9 a='1' / >\n</doc>");
	// An unclosed comment is reported where it opens, 2:1, not at the end of the file.
	folder.Write("comment.xml", "<a>\n<!-- open\nand on");
	CommandLineRun outcome = RunCommandLine({"--check", folder.File("good.xml"), folder.File("bad.xml"),
	                                         folder.File("missing.xml"), folder.File("comment.xml")});
	EXPECT_EQ(outcome.status, 1);
	// In an excerpt a line break is printed as a backslash and an n, which keeps each report on
	// one line.
	EXPECT_EQ(outcome.out, folder.File("good.xml") + ": ok\n" + folder.File("bad.xml") +
	                           ":3:13: Invalid XML, somewhere near:\\n\\n >\\n</doc>\n" + folder.File("missing.xml") +
	                           ": Couldn't open file. (" + strerror(ENOENT) + ")\n" + folder.File("comment.xml") +
	                           ":2:1: Invalid XML, somewhere near:\\n\\n<!-- open\\nand on\n");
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

// A pipe with no writer would block the reader for ever, a device would be
// read as it streams: every mode refuses them before reading.
TEST(CommandLineModes, RefuseWhatIsNotARegularFile)
{
	TempFolder folder;
	std::string fifo = folder.File("pipe.xml");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << strerror(errno);
	const std::string refused = ": Couldn't open file: it is not a regular file (a pipe, a device or a socket).\n";
	struct Case {
		std::vector<std::string> arguments;
		bool onStandardOutput;
		std::string path;
	} cases[] = {
		{{"--check", fifo}, true, fifo},
		{{"--check", "/dev/null"}, true, "/dev/null"},
		{{"--resave", fifo, folder.File("out.xml")}, false, fifo},
		{{"--message-to-xml", fifo}, false, fifo},
		{{"--xml-to-message", fifo}, false, fifo},
	};
	for (const Case& c : cases) {
		CommandLineRun outcome = RunCommandLine(c.arguments);
		EXPECT_EQ(outcome.status, 1) << c.arguments[0];
		// --check writes its verdict to standard output as its result; the other modes write the
		// same sentence to standard error.
		EXPECT_EQ(c.onStandardOutput ? outcome.out : outcome.err, c.path + refused) << c.arguments[0];
	}
	struct stat info;
	ASSERT_EQ(stat(fifo.c_str(), &info), 0);
	EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(CheckCommand, RepairedAndNonXMLFilesAreNotOk)
{
	TempFolder folder;
	folder.Write("mismatched.xml", "<doc>\n  <p>one <b>bold</p>\n  <p x=1>two</p>\n</doc>");
	// Elements left open to the end are reported at their start tags, the outer one first: 1:1,
	// then 2:1.
	folder.Write("open.xml", "<doc>\n<p>never closed");
	folder.Write("note.txt", "Remember the milk.\n");
	folder.Write("mail.txt", "From: Ann <ann@example.org>\n\nHi\n");
	CommandLineRun outcome = RunCommandLine({"--check", folder.File("mismatched.xml"), folder.File("open.xml"),
	                                         folder.File("note.txt"), folder.File("mail.txt")});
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
	// A repair is no failure here: --resave answers 0 and notes it on standard error, where
	// --check answers 1.
	EXPECT_EQ(outcome.status, 0);
	EXPECT_EQ(outcome.err, folder.File("in.xml") + ":1:20: repaired: <b> had no end tag; </p> closed it\n");
	EXPECT_EQ(folder.Read("out.xml"), "<doc><p>one <b>bold</b></p></doc>");

	folder.Write("note.txt", "Not XML at all.");
	CommandLineRun refused = RunCommandLine({"--resave", folder.File("note.txt"), folder.File("out2.xml")});
	EXPECT_EQ(refused.status, 1);
	EXPECT_EQ(refused.err, folder.File("note.txt") + ": it isn't an XML document (it doesn't start with an element)\n");
	EXPECT_NE(access(folder.File("out2.xml").c_str(), F_OK), 0) << "nothing written";
}

// The UTF-16 texts contain zero bytes, so their lengths, 18 and 32, are given: from the bare
// literal the first string would stop after its two-byte mark. The second has neither mark nor
// encoding name; only the zero bytes show what it is. The windows-1252 literal is split after its
// first escape, which would otherwise take the letters caf as further hex digits. ISO-8859-1 has
// no euro sign, so that must stay a reference.
TEST(ResaveCommand, KeepsTheFilesEncoding)
{
	TempFolder folder;
	// Each unchanged file comes back byte for byte: UTF-8 (even with a byte
	// order mark), Latin-1 (the reference stays one), windows-1252, UTF-16.
	const std::string files[] = {
		"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<r>caf\xC3\xA9</r>",
		"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r t=\"\xE9\">caf\xE9 &#8364;</r>",
		"<?xml version='1.0' encoding='windows-1252'?><r>\x93"
		"caf\xE9\x94</r>",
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

// Resaving normalises: the attributes come back as a before z and in double quotes, the empty
// element takes its short form, the final line break goes, and reference 233 becomes the letter
// itself in UTF-8. The ampersand must stay escaped, or the result would no longer be XML.
TEST(ResaveCommand, WritesTheDocumentBack)
{
	TempFolder folder;
	std::string text =
		"<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r z='1' a=\"2\">x &#233; &amp;<e></e></r>\n";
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
	// 0640 differs from the 0644 a new file gets under the common umask 022, so losing the old
	// mode would show.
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
	// An attribute without any value isn't repaired, unlike one that only lacks quotes: the file
	// is refused at x, column 4.
	folder.Write("bad.xml", "<a x>");
	folder.Write("out.xml", "precious");
	CommandLineRun invalid = RunCommandLine({"--resave", folder.File("bad.xml"), folder.File("out.xml")});
	EXPECT_EQ(invalid.status, 1);
	EXPECT_EQ(invalid.err, folder.File("bad.xml") + ":1:4: Invalid XML, somewhere near:\\n\\nx>\n");
	EXPECT_EQ(folder.Read("out.xml"), "precious");

	folder.Write("good.xml", "<a/>");
	CommandLineRun unwritable =
		RunCommandLine({"--resave", folder.File("good.xml"), folder.File("no/such/folder/out.xml")});
	EXPECT_EQ(unwritable.status, 1);
	EXPECT_EQ(unwritable.err, folder.File("no/such/folder/out.xml") + ": Couldn't write in the file's folder. (" +
	                              strerror(ENOENT) + ")\n");
}

// Everything from the descriptor until its writers are gone (or nothing
// comes for a few seconds).
static std::string ReadUntilEnd(int descriptor)
{
	// Polling before each read matters for a non-blocking pipe that no writer has opened yet: read
	// would return 0 at once and look like the end, while poll waits. After 5000 ms without data
	// the loop ends with what has come so far, so a test fails rather than hangs.
	std::string received;
	char chunk[4096];
	for (;;) {
		struct pollfd wait = {descriptor, POLLIN, 0};
		if (poll(&wait, 1, 5000) <= 0)
			break;
		ssize_t got = read(descriptor, chunk, sizeof chunk);
		if (got < 0 && (errno == EAGAIN || errno == EINTR))
			continue;
		if (got <= 0)
			break;
		received.append(chunk, (size_t) got);
	}
	// The descriptor belongs to this function from the call on; callers don't close it again.
	close(descriptor);
	return received;
}

// A pipe, a device, or a link to one (as /dev/stdout is) is written into,
// never replaced by a file.
TEST(ResaveCommand, WritesIntoPipesAndDevicesWithoutReplacingThem)
{
	TempFolder folder;
	// More than a pipe holds: the reader must read while it is written.
	std::string text = "<r>" + std::string(200000, 'x') + "</r>";
	folder.Write("in.xml", text);
	std::string in = folder.File("in.xml");

	std::string fifo = folder.File("pipe");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// Without O_NONBLOCK this open would wait for a writer, which only comes with RunCommandLine
	// below, so the test would never get there.
	int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(reader, 0);
	std::string received;
	std::thread readFifo([&received, reader] { received = ReadUntilEnd(reader); });
	CommandLineRun outcome = RunCommandLine({"--resave", in, fifo});
	readFifo.join();
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(received.size(), text.size());
	EXPECT_TRUE(received == text);
	struct stat info;
	ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
	EXPECT_TRUE(S_ISFIFO(info.st_mode));

	int ends[2];
	ASSERT_EQ(pipe(ends), 0);
	// /proc/self is whichever process follows the link, so the command must have the pipe's write
	// end open under the same number.
	std::string link = folder.File("stdout"), linked = "/proc/self/fd/" + std::to_string(ends[1]);
	ASSERT_EQ(symlink(linked.c_str(), link.c_str()), 0);
	received.clear();
	std::thread readPipe([&received, &ends] { received = ReadUntilEnd(ends[0]); });
	outcome = RunCommandLine({"--resave", in, link});
	// The reader sees the end only when every write end is closed, this one included, so it has to
	// be closed before the join.
	close(ends[1]);
	readPipe.join();
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(received.size(), text.size());
	EXPECT_TRUE(received == text);
	// readlink adds no terminating zero: the cleared array, filled to one byte short of its size,
	// supplies it.
	char target[64] = {};
	EXPECT_GT(readlink(link.c_str(), target, sizeof target - 1), 0) << "the link was replaced";
	EXPECT_EQ(target, linked);

	std::string device = folder.File("null");
	// Making a device node takes privileges; without them only this last part is skipped, as the
	// pipe and link checks have already run. On Linux, 1 and 3 are the numbers of /dev/null.
	if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
		GTEST_SKIP() << "cannot make a device node here: " << strerror(errno);
	outcome = RunCommandLine({"--resave", in, device});
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	ASSERT_EQ(lstat(device.c_str(), &info), 0);
	EXPECT_TRUE(S_ISCHR(info.st_mode));
	EXPECT_EQ(info.st_rdev, makedev(1, 3));
}

TEST(ResaveCommand, DashIsStandardOutput)
{
	TempFolder folder;
	folder.Write("in.xml", "<r a='1'><e></e></r>");
	char* before = getcwd(nullptr, 0);
	// The command runs inside the folder, so a dash taken for a file name would leave a file there
	// for the last check to find. The working directory is shared by the whole process and is
	// restored right after the run.
	ASSERT_EQ(chdir(folder.Path().c_str()), 0);
	CommandLineRun outcome = RunCommandLine({"--resave", "in.xml", "-"});
	EXPECT_EQ(chdir(before), 0);
	free(before);
	EXPECT_EQ(outcome.status, 0) << outcome.err;
	EXPECT_EQ(outcome.out, "<r a=\"1\"><e/></r>");
	EXPECT_EQ(outcome.err, "");
	struct stat info;
	EXPECT_NE(stat(folder.File("-").c_str(), &info), 0) << "a file named - was written";
}

TEST(ResaveCommand, SaysWhyTheOutputCannotBeWritten)
{
	TempFolder folder;
	folder.Write("in.xml", "<r/>");
	std::string in = folder.File("in.xml"), fifo = folder.File("pipe"), sub = folder.File("sub");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
	CommandLineRun unread = RunCommandLine({"--resave", in, fifo});
	EXPECT_EQ(unread.status, 1);
	EXPECT_EQ(unread.err, fifo + ": Couldn't write file: it is a pipe that nobody reads.\n");
	CommandLineRun intoFolder = RunCommandLine({"--resave", in, sub});
	EXPECT_EQ(intoFolder.status, 1);
	EXPECT_EQ(intoFolder.err, sub + ": Couldn't open file for writing. (" + strerror(EISDIR) + ")\n");
	struct stat info;
	ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
	EXPECT_TRUE(S_ISFIFO(info.st_mode));
	ASSERT_EQ(lstat(sub.c_str(), &info), 0);
	EXPECT_TRUE(S_ISDIR(info.st_mode));

	// Root may write in any folder: another user meets one that refuses.
	if (geteuid() != 0)
		GTEST_SKIP() << "writing as another user needs root";
	// With 0755 another user can enter the folder but not create files in it.
	ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
	std::string out = folder.File("out.xml");
	std::string err = RunAsOtherUser([&in, &out] { return RunCommandLine({"--resave", in, out}).err; });
	EXPECT_EQ(err, out + ": Couldn't write in the file's folder. (" + strerror(EACCES) + ")\n");
}

TEST(CommandLine, UnknownArgumentsShowUsage)
{
	for (std::vector<std::string> arguments :
	     {std::vector<std::string>{"--bogus"}, {"--resave", "only-one"}, {"--check"}}) {
		CommandLineRun outcome = RunCommandLine(arguments);
		EXPECT_EQ(outcome.status, 2);
		EXPECT_NE(outcome.err.find("usage:"), std::string::npos);
	}
}

TEST(MessageCommands, MessageToXMLDecodesMime)
{
	TempFolder folder;
	folder.Write("in.eml", "Subject: =?UTF-8?B?w5xiZXI=?=\nMIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\n"
	                       "Content-Transfer-Encoding: base64\n\nR3LDvMOfZQo=\n");
	CommandLineRun parsed = RunCommandLine({"--message-to-xml", folder.File("in.eml")});
	EXPECT_EQ(parsed.status, 0) << parsed.err;
	EXPECT_EQ(parsed.out,
	          "<message><head><title>\u00dcber\n</title></head><body><p>Gr\u00fc\u00dfe\n</p></body></message>");
}

TEST(MessageCommands, MessageToXMLAndBack)
{
	TempFolder folder;
	// The way there and back isn't lossless: X-Other and the date are dropped, the tree keeps the
	// CR LF line ends but the message written from it has bare line feeds, and emphasis marked
	// with asterisks returns with underscores.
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
	// The text ends right after the bracket, at 2:2, so the excerpt is empty: two printed line
	// breaks are followed directly by the real one.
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
		{{"--xml-to-message", folder.File("broken.xml")},
	     folder.File("broken.xml") + ":2:2: Invalid XML, somewhere near:\\n\\n\n"},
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
		// A folder that can't be opened is passed over, which is why the count is checked below:
		// --check itself plus at least two files.
		if (DIR* dir = opendir(path.c_str())) {
			while (dirent* entry = readdir(dir)) {
				// Skips the entries . and .. along with hidden files; a subfolder would be passed
				// on and make --check fail, as AFolderIsNotAFile shows.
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
