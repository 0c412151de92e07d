/*
 * Checks the program's desktop integration by running real commands and reading the files they
 * leave. One test puts the source tree's desktop entry through a validator and looks at its keys;
 * the other installs the build under the test's home folder, then checks the files, the desktop's
 * caches and the installed program. Both need the source folder from the environment and stop at
 * once without it. The captured output of a command also serves as the message when its check
 * fails.
 */
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The status stays -1 when no pipe could be made or a signal ended the program; a real exit code
// is 0 to 255.
struct Outcome {
	int status = -1;
	std::string output;
};

// Runs a program without a shell, its standard output and errors captured together.
Outcome RunProgram(std::vector<std::string> arguments)
{
	int pipeEnds[2];
	if (pipe(pipeEnds) != 0)
		return {};
	pid_t child = fork();
	if (child == 0) {
		dup2(pipeEnds[1], 1);
		dup2(pipeEnds[1], 2);
		close(pipeEnds[0]);
		close(pipeEnds[1]);
		// execvp takes writable pointers ended by a null. These point into the child's own copy of
		// the arguments, which lasts until the new program replaces it.
		std::vector<char*> argv;
		for (std::string& argument : arguments)
			argv.push_back(argument.data());
		argv.push_back(nullptr);
		execvp(argv[0], argv.data());
		// Reached only when execvp fails, as when the program isn't on the PATH. _exit skips the
		// exit handlers and stream buffers copied from the test process.
		_exit(127);
	}
	// The read below sees the end only once every write end is closed, the parent's own included.
	close(pipeEnds[1]);
	Outcome outcome;
	char buffer[4096];
	ssize_t length;
	// Read to the end before waiting: a child that fills the pipe blocks until someone reads, so
	// waiting first could hang both.
	while ((length = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
		outcome.output.append(buffer, (size_t) length);
	close(pipeEnds[0]);
	int status = 0;
	waitpid(child, &status, 0);
	outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return outcome;
}

std::string Read(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// The values of one key of a desktop entry, split at the semicolons.
std::vector<std::string> ListValue(const std::string& entry, const std::string& key)
{
	std::istringstream lines(entry);
	std::string line;
	std::vector<std::string> values;
	while (std::getline(lines, line)) {
		// Only a match at the start of the line counts, so Exec doesn't pick up TryExec.
		// "MimeType=a;b;" gives a and b, and a key on several lines collects the values of them
		// all.
		if (line.rfind(key + "=", 0) != 0)
			continue;
		std::istringstream items(line.substr(key.size() + 1));
		std::string item;
		while (std::getline(items, item, ';')) {
			if (!item.empty())
				values.push_back(item);
		}
	}
	return values;
}

class InstallTest : public testing::Test {
protected:
	InstallTest()
	{
		const char* top = getenv("TARNWICK_SOURCE_DIR");
		source = top ? top : "";
		// The installed program must find its data by itself.
		folders.Set("TARNWICK_APP_DIRECTORY", "");
	}
	std::string Prefix() const { return folders.Home() + "/prefix"; }

	UserFolders folders;
	std::string source;
};

TEST_F(InstallTest, TheDesktopEntryValidatesAndNamesTheTypes)
{
	ASSERT_FALSE(source.empty()) << "run through ctest";
	std::string path = source + "/tarnwick.desktop";
	Outcome check = RunProgram({"desktop-file-validate", path});
	EXPECT_EQ(check.status, 0) << check.output;
	EXPECT_EQ(check.output.find("error:"), std::string::npos) << check.output;

	std::string entry = Read(path);
	std::vector<std::string> exec = ListValue(entry, "Exec");
	ASSERT_EQ(exec.size(), 1u);
	EXPECT_EQ(exec[0], "tarnwick %F");
	std::vector<std::string> types = ListValue(entry, "MimeType");
	for (const char* type :
	     {"application/xml", "application/xhtml+xml", "message/rfc822", "message/news", "text/x-news"})
		EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
	EXPECT_FALSE(ListValue(entry, "Categories").empty());
}

TEST_F(InstallTest, InstallingPutsEverythingWhereTheDesktopAndTheProgramLook)
{
	ASSERT_FALSE(source.empty()) << "run through ctest";
	// The prefix given here overrides the configured one.
	Outcome install = RunProgram({TARNWICK_CMAKE_COMMAND, "--install", TARNWICK_BINARY_DIR, "--prefix", Prefix()});
	ASSERT_EQ(install.status, 0) << install.output;

	namespace fs = std::filesystem;
	for (const char* file : {"bin/tarnwick", "share/applications/tarnwick.desktop", "share/mime/packages/tarnwick.xml",
	                         "share/tarnwick/Stylesheets/#default", "share/tarnwick/Stylesheets/intro",
	                         "share/tarnwick/Aux-Docs/intro-window", "share/tarnwick/Aux-Docs/window-menu",
	                         "share/tarnwick/Stylesheets/menu", "share/tarnwick/Fonts/tarnwick-aliases.conf",
	                         "share/tarnwick/Prototype Documents/XHTML Document"})
		EXPECT_TRUE(fs::is_regular_file(Prefix() + "/" + file)) << file;
	EXPECT_EQ(Read(Prefix() + "/share/mime/packages/tarnwick.xml"), Read(source + "/tarnwick-mime.xml"));

	// The caches the desktop reads now know the news type and hand every
	// named type to the editor.
	EXPECT_TRUE(fs::is_regular_file(Prefix() + "/share/mime/text/x-news.xml"));
	// The match runs from the type through its first handler, so the editor must lead the list.
	std::string handlers = Read(Prefix() + "/share/applications/mimeinfo.cache");
	for (const char* type :
	     {"application/xml", "application/xhtml+xml", "message/rfc822", "message/news", "text/x-news"})
		EXPECT_NE(handlers.find(std::string(type) + "=tarnwick.desktop;"), std::string::npos) << type << "\n"
																							  << handlers;

	// Run from its installed place, the program reads the installed stylesheets.
	Outcome style = RunProgram({Prefix() + "/bin/tarnwick", "--style", "intro", "new-web-page", "action"});
	// Errors are captured too, so a stray warning would also fail the exact comparison below.
	EXPECT_EQ(style.status, 0) << style.output;
	EXPECT_EQ(style.output, "app.NewDocument(XHTML Document)\n");
}

}  // namespace
