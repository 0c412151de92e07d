/*
 * Saves through ReplacingFile into temporary folders and checks what is on disk afterwards:
 * contents, owner, mode, access list, links and stray copies. A save constructs the object, writes
 * to its stream and calls Commit; failures arrive as OSException, whose text is compared with the
 * expected reason. Several tests depend on who runs them: some are skipped without root, and
 * others use root to act as a second user. Listing the whole folder after a save is what reveals a
 * copy left behind.
 */
#include "sources/ReplacingFile.h"

#include "foundation/OSException.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/StringPrinting.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The order is fixed: all contents go into the stream first, and Commit then brings them to the
// target. Leaving the scope without Commit abandons the save.
void Save(const std::string& path, const std::string& contents)
{
	ReplacingFile file(path);
	fwrite(contents.data(), 1, contents.size(), file.Stream());
	file.Commit();
}

// "saved", or the text of the failure.
std::string TrySave(const std::string& path)
{
	try {
		Save(path, "<new/>");
		return "saved";
	}
	catch (const OSException& e) {
		return Str(e.Text());
	}
}

// Builds the form "description (error text)". The error text comes from strerror and is not
// spelled out in the tests, as it can differ between systems and locales.
std::string Reason(const char* description, int error)
{
	return std::string(description) + " (" + strerror(error) + ")";
}

// Uses lstat so that a symbolic link would be reported as itself and not as its target. EXPECT is
// used because ASSERT cannot return from a function that has a value; after a failure the caller
// goes on with a zeroed structure.
struct stat Stat(const std::string& path)
{
	struct stat info = {};
	EXPECT_EQ(lstat(path.c_str(), &info), 0) << path << ": " << strerror(errno);
	return info;
}

// Hidden names are included, which matters because the copies of unfinished saves start with a
// dot.
std::set<std::string> Names(const TempFolder& folder)
{
	std::set<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
		names.insert(entry.path().filename().string());
	return names;
}

// An access control list in the kernel's form: a version, then tag,
// permissions and id for each entry.
std::string AccessList(std::vector<std::vector<uint32_t>> entries)
{
	std::string value;
	// Appends the number lowest byte first, whatever the machine's own order. The entry {0x02, 6,
	// 4242} becomes 02 00 06 00 92 10 00 00, so a list takes 4 bytes plus 8 for each entry.
	auto add = [&value](uint32_t number, size_t bytes) {
		for (size_t i = 0; i < bytes; ++i)
			value += (char) ((number >> (8 * i)) & 0xFF);
	};
	add(2, 4);
	for (const std::vector<uint32_t>& entry : entries) {
		add(entry[0], 2);
		add(entry[1], 2);
		add(entry[2], 4);
	}
	return value;
}

// Empty also when the attribute cannot be read or exceeds the buffer. Two failed reads would
// compare equal, so a caller has to check that the first one gave something.
std::string Attribute(const std::string& path, const char* name)
{
	char value[512];
	ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
	return length < 0 ? std::string() : std::string(value, (size_t) length);
}

TEST(ReplacingFile, KeepsOwnerGroupAndSetIdBits)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "giving a file to another user needs root";
	TempFolder folder;
	std::string path = folder.File("shared.xml");
	folder.Write("shared.xml", "<old/>");
	// The owner is changed before the mode because Linux clears the set-id bits of an executable
	// file when its owner changes. 06750 is both set-id bits with rwxr-x---.
	ASSERT_EQ(chown(path.c_str(), otherUser, otherGroup), 0);
	ASSERT_EQ(chmod(path.c_str(), 06750), 0);
	Save(path, "<new/>");
	EXPECT_EQ(folder.Read("shared.xml"), "<new/>");
	struct stat info = Stat(path);
	EXPECT_EQ(info.st_uid, otherUser);
	EXPECT_EQ(info.st_gid, otherGroup);
	EXPECT_EQ(info.st_mode & 07777, 06750u);
}

// A user who may not give a file away still keeps its group when a member.
TEST(ReplacingFile, AnotherUserKeepsTheGroupWhenAMember)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "saving as another user needs root";
	TempFolder folder;
	// The other user must own the folder to be able to create the replacement file in it.
	ASSERT_EQ(chown(folder.Path().c_str(), otherUser, otherGroup), 0);
	const uid_t owner = 4343;
	const gid_t memberOf = 4243, notMemberOf = 4244;
	// Both rounds start with a file of user 4343, and the saved file belongs to the user who saved
	// it. Group 4243 is kept since that user is a member; 4244 cannot be given, so the file ends
	// up with the user's own group.
	for (gid_t group : {memberOf, notMemberOf}) {
		std::string path = folder.File("doc.xml");
		folder.Write("doc.xml", "<old/>");
		ASSERT_EQ(chown(path.c_str(), owner, group), 0);
		std::string outcome = RunAsOtherUser([&path] { return TrySave(path); }, {memberOf});
		EXPECT_EQ(outcome, "saved");
		struct stat info = Stat(path);
		EXPECT_EQ(info.st_uid, otherUser);
		EXPECT_EQ(info.st_gid, group == memberOf ? memberOf : otherGroup) << group;
	}
}

TEST(ReplacingFile, KeepsTheAccessControlList)
{
	TempFolder folder;
	std::string path = folder.File("doc.xml");
	folder.Write("doc.xml", "<old/>");
	// Fills the id of the entries that name nobody in particular; only the second entry below
	// carries a user.
	const uint32_t any = 0xFFFFFFFF;
	// owner rw, user 4242 rw, group r, mask rw, others nothing
	std::string list =
		AccessList({{0x01, 6, any}, {0x02, 6, otherUser}, {0x04, 4, any}, {0x10, 6, any}, {0x20, 0, any}});
	if (setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
		if (errno == EOPNOTSUPP)
			GTEST_SKIP() << "the temporary folder's file system keeps no access control lists";
		FAIL() << strerror(errno);
	}
	// The list is compared as read back before the save, not as built above, so only the save can
	// make a difference.
	std::string before = Attribute(path, "system.posix_acl_access");
	ASSERT_FALSE(before.empty());
	// With an access list the group bits of the mode show the mask, here 6, and not the group's
	// own 4. The mode has to survive together with the list.
	mode_t mode = Stat(path).st_mode;
	Save(path, "<new/>");
	EXPECT_EQ(folder.Read("doc.xml"), "<new/>");
	EXPECT_EQ(Attribute(path, "system.posix_acl_access"), before);
	EXPECT_EQ(Stat(path).st_mode, mode);
}

// Replacing a file with several names would leave the others with the old
// text; it is written in place, whatever the new length.
TEST(ReplacingFile, EveryNameOfTheFileSeesTheNewContents)
{
	// A shorter or empty text must also cut off the rest of the old one, while the second case
	// makes the file grow.
	struct Case {
		std::string old, next;
	} cases[] = {
		{"<a much longer old text than the new one/>", "<short/>"},
		{"<x/>", "<a longer new text than the old one/>"},
		{"<something/>", ""},
	};
	for (const Case& c : cases) {
		TempFolder folder;
		std::string path = folder.File("doc.xml"), other = folder.File("other name.xml");
		folder.Write("doc.xml", c.old);
		ASSERT_EQ(chmod(path.c_str(), 0640), 0);
		ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
		ino_t inode = Stat(path).st_ino;
		Save(path, c.next);
		EXPECT_EQ(folder.Read("doc.xml"), c.next);
		EXPECT_EQ(folder.Read("other name.xml"), c.next);
		struct stat info = Stat(other);
		// The same inode and still two links show that the file was written in place and neither
		// name was detached from it.
		EXPECT_EQ(info.st_ino, inode);
		EXPECT_EQ(info.st_nlink, 2u);
		EXPECT_EQ(info.st_mode & 07777, 0640u);
		EXPECT_EQ(Names(folder), (std::set<std::string>{"doc.xml", "other name.xml"}));
	}
}

// A save killed before it committed leaves its copy beside the file; the
// next save removes it, and only what is plainly such a copy.
TEST(ReplacingFile, ACopyLeftByASaveThatDiedIsRemovedNextTime)
{
	TempFolder folder;
	std::string path = folder.File("doc.xml");
	folder.Write("doc.xml", "<old/>");
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		ReplacingFile file(path);
		fputs("<half", file.Stream());
		// _exit does not flush stdio, so without this the copy would hold nothing of the text. It
		// also skips the destructor, which leaves the copy behind as a killed save does.
		fflush(file.Stream());
		_exit(0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_EQ(Names(folder).size(), 2u) << "the killed save left its copy";

	// Apart from doc.xml, each name misses the pattern of a copy, ".doc.xml." and six letters, in
	// one point: another file's name, seven letters, an underscore or no leading dot. The folder
	// and the symbolic link have fitting names, so only their type can spare them.
	// ".doc.xml.abcdef" below fits and has to go.
	std::set<std::string> kept = {"doc.xml",        ".other.abcdef",   ".doc.xml.abcdefg", ".doc.xml.abc_ef",
	                              "doc.xml.abcdef", ".doc.xml.folder", ".doc.xml.symlnk"};
	folder.Write(".doc.xml.abcdef", "stale");
	folder.Write(".other.abcdef", "another file's");
	folder.Write(".doc.xml.abcdefg", "longer");
	folder.Write(".doc.xml.abc_ef", "not a letter");
	folder.Write("doc.xml.abcdef", "not hidden");
	ASSERT_EQ(mkdir(folder.File(".doc.xml.folder").c_str(), 0700), 0);
	ASSERT_EQ(symlink("doc.xml", folder.File(".doc.xml.symlnk").c_str()), 0);
	// Only root can give a file away. The name joins the kept ones here because without root the
	// file does not exist.
	if (geteuid() == 0) {
		folder.Write(".doc.xml.theirs", "another user's");
		ASSERT_EQ(chown(folder.File(".doc.xml.theirs").c_str(), otherUser, otherGroup), 0);
		kept.insert(".doc.xml.theirs");
	}
	// A save under way holds its copy: that one stays too.
	ReplacingFile underWay(path);
	fputs("<later/>", underWay.Stream());
	std::set<std::string> before = Names(folder);

	Save(path, "<new/>");
	EXPECT_EQ(folder.Read("doc.xml"), "<new/>");
	std::set<std::string> left = Names(folder), unexpected;
	for (const std::string& name : left)
		if (!kept.count(name))
			unexpected.insert(name);
	for (const std::string& name : kept)
		EXPECT_TRUE(left.count(name)) << name << " was removed";
	ASSERT_EQ(unexpected.size(), 1u) << "only the copy of the save under way is left";
	// A name that was there before the save cannot be a copy that this save left behind.
	EXPECT_TRUE(before.count(*unexpected.begin()));
	EXPECT_EQ(folder.Read("doc.xml.abcdef"), "not hidden");

	// Committing still works after the other save, which shows that its copy was left intact. The
	// later commit wins, and no copy remains.
	underWay.Commit();
	EXPECT_EQ(folder.Read("doc.xml"), "<later/>");
	EXPECT_EQ(Names(folder), kept);
}

// Each failure says what could not be done, and leaves the target as it was.
TEST(ReplacingFile, WhatCannotBeWrittenSaysWhy)
{
	TempFolder folder;
	// A missing parent folder is reported as a folder that cannot be written, with the system's
	// reason added.
	EXPECT_EQ(TrySave(folder.File("no/such/doc.xml")), Reason(ReplacingFile::folderNotWritable, ENOENT));

	ASSERT_EQ(mkdir(folder.File("folder").c_str(), 0700), 0);
	EXPECT_EQ(TrySave(folder.File("folder")), Reason(ReplacingFile::openFailed, EISDIR));
	EXPECT_TRUE(S_ISDIR(Stat(folder.File("folder")).st_mode));

	std::string fifo = folder.File("pipe");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// An ordinary open for writing would wait until someone reads the pipe, so the save must fail
	// here instead of hanging. This message and the socket's carry no system error.
	EXPECT_EQ(TrySave(fifo), ReplacingFile::noReader);
	EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));

	std::string socketPath = folder.File("socket");
	int listener = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(listener, 0);
	struct sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	// The address holds the path in a small fixed array, so the length is checked before the copy;
	// strictly less leaves room for the terminating zero.
	ASSERT_LT(socketPath.size(), sizeof address.sun_path);
	strcpy(address.sun_path, socketPath.c_str());
	ASSERT_EQ(bind(listener, (struct sockaddr*) &address, sizeof address), 0) << strerror(errno);
	EXPECT_EQ(TrySave(socketPath), ReplacingFile::isSocket);
	EXPECT_TRUE(S_ISSOCK(Stat(socketPath).st_mode));
	// Closing the socket does not remove its name, so it is still listed below.
	close(listener);
	EXPECT_EQ(Names(folder), (std::set<std::string>{"folder", "pipe", "socket"}));
}

// As root every folder is writable; another user meets a folder that isn't.
TEST(ReplacingFile, AFolderThatCannotBeWrittenIsNamedAsSuch)
{
	TempFolder folder;
	std::string path = folder.File("doc.xml");
	folder.Write("doc.xml", "<old/>");
	// The file itself is writable for everyone, which leaves the folder as the only possible
	// obstacle.
	ASSERT_EQ(chmod(path.c_str(), 0666), 0);
	std::string outcome;
	// Permission bits do not hold root back, so root saves as a user who has no write permission
	// in the folder. Anyone else takes the write permission from their own folder.
	if (geteuid() == 0) {
		ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
		outcome = RunAsOtherUser([&path] { return TrySave(path); });
	}
	else {
		ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
		outcome = TrySave(path);
	}
	EXPECT_EQ(outcome, Reason(ReplacingFile::folderNotWritable, EACCES));
	EXPECT_NE(outcome.find("folder"), std::string::npos);
	EXPECT_EQ(folder.Read("doc.xml"), "<old/>");
}

// A pipe is written into on commit only, and is still a pipe afterwards.
TEST(ReplacingFile, APipeGetsTheContentsOnCommitOnly)
{
	TempFolder folder;
	std::string fifo = folder.File("pipe");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// Without O_NONBLOCK this open would wait for a writer. The reader has to be there before the
	// save, which would otherwise fail for want of one.
	int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(reader, 0);
	{
		// Destroyed without Commit. Had its text reached the pipe, it would come before
		// "<committed/>" in the read below.
		ReplacingFile abandoned(fifo);
		fputs("<abandoned/>", abandoned.Stream());
	}
	Save(fifo, "<committed/>");
	char received[64];
	// The 12 bytes fit into the pipe's buffer, so the save can finish before anything is read in
	// this same thread. A failed read compares as empty text.
	ssize_t length = read(reader, received, sizeof received);
	EXPECT_EQ(std::string(received, length > 0 ? (size_t) length : 0), "<committed/>");
	close(reader);
	EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
	EXPECT_EQ(Names(folder), (std::set<std::string>{"pipe"}));
}

// A reader that goes away fails the save; the program goes on.
TEST(ReplacingFile, AReaderThatGoesAwayFailsTheSave)
{
	TempFolder folder;
	std::string fifo = folder.File("pipe");
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
	ASSERT_GE(reader, 0);
	ReplacingFile file(fifo);
	// A megabyte is more than a Linux pipe holds by default, and nobody reads here, so writing it
	// straight into the pipe would block before Commit.
	std::string big(1 << 20, 'x');
	fwrite(big.data(), 1, big.size(), file.Stream());
	// Closed after the stream was filled but before Commit, so the write into the pipe meets
	// EPIPE. The SIGPIPE that goes with it would by default end the test program, so reaching the
	// catch shows that it did not.
	close(reader);
	try {
		file.Commit();
		ADD_FAILURE() << "the save went through";
	}
	catch (const OSException& e) {
		EXPECT_EQ(Str(e.Text()), Reason(ReplacingFile::writeFailed, EPIPE));
	}
	EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
}

}  // namespace
