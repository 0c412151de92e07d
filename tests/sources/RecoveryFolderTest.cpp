#include "sources/RecoveryFolder.h"

#include "tests/support/UserFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that claims the folder, writes one copy and waits until
// told to end (by its pipe closing), as a running editor would.
class OtherProgram {
public:
	OtherProgram()
	{
		int fds[2];
		if (pipe(fds) != 0)
			return;
		int ready[2];
		if (pipe(ready) != 0)
			return;
		pid = fork();
		if (pid == 0) {
			close(fds[1]);
			close(ready[0]);
			RecoveryFolder::Claim();
			RecoveryFolder::Write(RecoveryFolder::NewStem(), "theirs.xml", "/somewhere/theirs.xml", "<doc/>");
			char byte = 1;
			if (write(ready[1], &byte, 1) != 1)
				_exit(1);
			read(fds[0], &byte, 1);
			_exit(0);
		}
		close(fds[0]);
		close(ready[1]);
		toChild = fds[1];
		char byte;
		if (read(ready[0], &byte, 1) != 1)
			pid = -1;
		close(ready[0]);
	}
	// Ends it without its tidying up, as a crash would.
	void Crash()
	{
		if (pid > 0) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
		close(toChild);
		pid = -1;
	}
	~OtherProgram()
	{
		if (pid > 0) {
			close(toChild);
			waitpid(pid, nullptr, 0);
		}
	}
	bool Started() const { return pid > 0; }

private:
	pid_t pid = -1;
	int toChild = -1;
};

}  // namespace

TEST(RecoveryFolder, OffersOnlyTheCopiesOfProgramsThatEnded)
{
	UserFolders folders;
	ASSERT_TRUE(RecoveryFolder::Claim());
	OtherProgram other;
	ASSERT_TRUE(other.Started());
	// Running, it keeps its copy to itself; so does this process.
	RecoveryFolder::Write(RecoveryFolder::NewStem(), "mine.xml", "", "<mine/>");
	EXPECT_TRUE(RecoveryFolder::Orphaned().empty());
	other.Crash();
	std::vector<RecoveryFolder::Copy> copies = RecoveryFolder::Orphaned();
	ASSERT_EQ(copies.size(), 1u);
	EXPECT_EQ(copies[0].title, "theirs.xml");
	EXPECT_EQ(copies[0].original, "/somewhere/theirs.xml");

	// Taken over, it is this process's and no longer offered; its bytes
	// are under the new name.
	std::string stem = RecoveryFolder::TakeOver(copies[0]);
	EXPECT_TRUE(RecoveryFolder::Orphaned().empty());
	EXPECT_TRUE(std::filesystem::exists(RecoveryFolder::XMLPath(stem)));
	EXPECT_FALSE(std::filesystem::exists(RecoveryFolder::XMLPath(copies[0].stem)));
	RecoveryFolder::Remove(stem);
	EXPECT_FALSE(std::filesystem::exists(RecoveryFolder::XMLPath(stem)));
	// The folder is the user's alone.
	auto perms = std::filesystem::status(folders.Folder().File(".local/state/tarnwick/recovery")).permissions();
	EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}
