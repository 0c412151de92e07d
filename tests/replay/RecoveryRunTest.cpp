#include "tests/support/TempFolder.h"
#include "tests/support/UserFolders.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The program killed with SIGKILL and started again in the same home: what
// its recovery copies give back, and when there are none left.

namespace {

namespace fs = std::filesystem;

const char* const notes = "<html><head><title>Notes</title></head><body><p>Hello world</p></body></html>";

struct Played {
	int status = -1;
	std::string out;
};

// One run of the program in the folder, playing the script on the files.
class RecoveryRun : public testing::Test {
protected:
	RecoveryRun()
	{
		if (const char* source = getenv("TARNWICK_SOURCE_DIR"))
			folders.Set("TARNWICK_APP_DIRECTORY", source);
		// Short, so a test waits a fraction of a second for each copy.
		folders.Set("TARNWICK_AUTOSAVE_SECONDS", "0.05");
		work.Write("notes.xhtml", notes);
	}

	Played Play(const std::string& script, std::vector<std::string> files = {})
	{
		work.Write("script", script);
		std::vector<std::string> arguments = {TARNWICK_PROGRAM, "--headless", "--replay", "script"};
		arguments.insert(arguments.end(), files.begin(), files.end());
		std::vector<char*> argv;
		for (std::string& argument : arguments)
			argv.push_back(argument.data());
		argv.push_back(nullptr);
		std::string outPath = work.File("stdout");
		pid_t pid = fork();
		if (pid == 0) {
			int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
			if (out < 0 || chdir(work.Path().c_str()) != 0 || dup2(out, 1) < 0)
				_exit(127);
			execv(argv[0], argv.data());
			_exit(127);
		}
		int waitStatus = 0;
		waitpid(pid, &waitStatus, 0);
		Played run;
		run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
		run.out = work.Read("stdout");
		return run;
	}

	// The names in the recovery folder (lock files left out).
	std::vector<std::string> Copies() const
	{
		std::vector<std::string> names;
		std::error_code failed;
		for (const auto& entry :
		     fs::directory_iterator(folders.Folder().File(".local/state/tarnwick/recovery"), failed)) {
			if (entry.path().extension() != ".lock")
				names.push_back(entry.path().filename().string());
		}
		return names;
	}

	// Types into notes.xhtml, waits for its copy and is killed.
	void CrashWithTyping()
	{
		Played crashed = Play("click-text \"world\" end\ntext  typed\nwait-autosave\ncrash\n", {"notes.xhtml"});
		ASSERT_EQ(crashed.status, 128 + SIGKILL) << crashed.out;
		ASSERT_EQ(Copies().size(), 2u);
	}

	UserFolders folders;
	TempFolder work;
};

const std::string recoverQuestion =
	"alert: \u201cnotes.xhtml\u201d had unsaved changes when Tarnwick last ended. Recover them? [Recover|Discard] -> ";

}  // namespace

TEST_F(RecoveryRun, RecoversWhatWasTypedUntilTheLastCopy)
{
	CrashWithTyping();
	Played recovered = Play("answer 0\nshow\nxml recovered.xml\nkey ctrl+s\nwait-autosave\n");
	EXPECT_EQ(recovered.status, 0);
	EXPECT_EQ(recovered.out,
	          recoverQuestion + "0\n" +
	              "window 1 \"notes.xhtml\": frame 40 60 580 600, margins 60 60, scroll 0 of 0, dirty\n");
	std::string typed = "<p>Hello world typed</p>";
	EXPECT_NE(work.Read("recovered.xml").find(typed), std::string::npos) << work.Read("recovered.xml");
	// Its save goes to the file it was a copy of, and the copy goes.
	EXPECT_NE(work.Read("notes.xhtml").find(typed), std::string::npos) << work.Read("notes.xhtml");
	EXPECT_TRUE(Copies().empty());
}

TEST_F(RecoveryRun, KeepsARecoveredCopyThroughAnotherCrash)
{
	CrashWithTyping();
	Played again = Play("answer 0\ncrash\n");
	EXPECT_EQ(again.status, 128 + SIGKILL);
	Played third = Play("answer 0\nxml recovered.xml\n");
	EXPECT_EQ(third.out, recoverQuestion + "0\n");
	EXPECT_NE(work.Read("recovered.xml").find("Hello world typed"), std::string::npos);
	EXPECT_EQ(work.Read("notes.xhtml"), notes);
}

TEST_F(RecoveryRun, DiscardLeavesNoCopyAndTheFileAsItWas)
{
	CrashWithTyping();
	Played discarded = Play("answer 1\nwindows\n");
	EXPECT_EQ(discarded.out, recoverQuestion + "1\nwindows: 1 \"Create New Document\"; current 1\n");
	EXPECT_TRUE(Copies().empty());
	EXPECT_EQ(work.Read("notes.xhtml"), notes);
}

// Ways a document stops needing its copy before the program is killed.
TEST_F(RecoveryRun, LeavesNoCopyOfADocumentSavedOrGivenUp)
{
	struct Case {
		const char* name;
		const char* ending;
		int status;
	} cases[] = {
		{"saved", "key ctrl+s\nwait-autosave\ncrash\n", 128 + SIGKILL},
		{"undone to the saved text", "key ctrl+z\nwait-autosave\ncrash\n", 128 + SIGKILL},
		{"closed without saving", "answer 1\nkey ctrl+w\n", 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		work.Write("notes.xhtml", notes);
		Played run =
			Play(std::string("click-text \"world\" end\ntext  typed\nwait-autosave\n") + c.ending, {"notes.xhtml"});
		EXPECT_EQ(run.status, c.status) << run.out;
		EXPECT_TRUE(Copies().empty());
		// Nothing is offered at the next start.
		EXPECT_EQ(Play("windows\n").out, "windows: 1 \"Create New Document\"; current 1\n");
	}
}
