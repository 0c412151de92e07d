/*
 * Names, writes, finds and removes crash copies in one folder, using a lock file per process to
 * tell running programs from ended ones. NewStem claims the lock and hands out a name, Write
 * stores a note and the XML under it, and Remove deletes both. In a later run, Orphaned lists the
 * copies whose process has ended, and TakeOver renames one to a stem of the calling process.
 * Release comes last, because it gives up the lock that marks this process as running.
 */
#include "RecoveryFolder.h"

#include "ReplacingFile.h"
#include "foundation/OSException.h"
#include "system/System.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string Folder()
{
	String folder = System::RecoveryDirectory();
	return std::string(folder.data(), folder.length());
}

std::string LockPath(const std::string& folder, const std::string& pid)
{
	return folder + pid + ".lock";
}

// The lock file is held open for the life of the process.
int ownLock = -1;
// A child made by fork holds its parent's descriptor, not a lock of its own.
pid_t lockedBy = 0;
std::mutex claimMutex;
std::atomic<int> stems{0};

// True when no running program holds the lock of that process number.
bool HasEnded(const std::string& folder, const std::string& pid)
{
	if (pid == std::to_string(getpid()))
		return false;
	int file = open(LockPath(folder, pid).c_str(), O_RDONLY | O_CLOEXEC);
	// A missing lock file counts as ended, while another failure to open it counts as running, so
	// copies in doubt are left alone.
	if (file < 0)
		return errno == ENOENT;
	// The lock is taken without waiting, just to test it, and closing the descriptor gives it
	// back.
	bool free = flock(file, LOCK_EX | LOCK_NB) == 0;
	close(file);
	return free;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
	ReplacingFile file(path);
	// A short write leaves before Commit, so the destructor of the ReplacingFile removes the
	// unfinished copy and the old file stays.
	if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file.Stream()) != bytes.size())
		throw OSException(ReplacingFile::writeFailed, errno);
	file.Commit();
}

}  // namespace

bool RecoveryFolder::Claim()
{
	std::lock_guard<std::mutex> guard(claimMutex);
	if (ownLock >= 0 && lockedBy == getpid())
		return true;
	std::string folder = Folder();
	if (folder.empty())
		return false;
	int file = open(LockPath(folder, std::to_string(getpid())).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	if (file < 0)
		return false;
	if (flock(file, LOCK_EX | LOCK_NB) != 0) {
		close(file);
		return false;
	}
	ownLock = file;
	lockedBy = getpid();
	return true;
}

void RecoveryFolder::Release()
{
	std::lock_guard<std::mutex> guard(claimMutex);
	std::string folder = Folder();
	if (folder.empty())
		return;
	std::vector<std::string> names;
	if (DIR* listing = opendir(folder.c_str())) {
		while (struct dirent* entry = readdir(listing))
			names.push_back(entry->d_name);
		closedir(listing);
	}
	std::string own = std::to_string(getpid());
	for (const std::string& name : names) {
		static const std::string suffix = ".lock";
		if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
			continue;
		std::string pid = name.substr(0, name.size() - suffix.size());
		// The dash keeps process 12 from being credited with the copies of process 123: only names
		// starting with "12-" count.
		bool hasCopies = std::any_of(names.begin(), names.end(),
		                             [&](const std::string& other) { return other.rfind(pid + "-", 0) == 0; });
		if (hasCopies || (pid != own && !HasEnded(folder, pid)))
			continue;
		unlink((folder + name).c_str());
	}
	if (ownLock >= 0) {
		close(ownLock);
		ownLock = -1;
	}
}

std::string RecoveryFolder::NewStem()
{
	Claim();
	return Folder() + std::to_string(getpid()) + "-" + std::to_string(++stems);
}

void RecoveryFolder::Write(const std::string& stem, const std::string& title, const std::string& original,
                           const std::string& xml)
{
	// A line break would end the field early; such a file is offered
	// back as a new document instead.
	bool plain = original.find('\n') == std::string::npos;
	// The note goes first because Orphaned searches by note: an XML file without one would not be
	// listed.
	WriteFile(stem + ".info", title + "\n" + (plain ? original : std::string()) + "\n");
	WriteFile(XMLPath(stem), xml);
}

void RecoveryFolder::Remove(const std::string& stem)
{
	// The XML goes first: if the program dies between the two, a note alone remains, which
	// Orphaned clears away.
	unlink(XMLPath(stem).c_str());
	unlink((stem + ".info").c_str());
}

std::string RecoveryFolder::TakeOver(const Copy& copy)
{
	std::string stem = NewStem();
	// The document goes first: when its rename fails, the note still lies beside it under the old
	// stem.
	if (rename(XMLPath(copy.stem).c_str(), XMLPath(stem).c_str()) != 0)
		throw OSException("Couldn't take over the recovery copy.", errno);
	rename((copy.stem + ".info").c_str(), (stem + ".info").c_str());
	return stem;
}

std::vector<RecoveryFolder::Copy> RecoveryFolder::Orphaned()
{
	std::vector<Copy> copies;
	std::string folder = Folder();
	if (folder.empty())
		return copies;
	DIR* listing = opendir(folder.c_str());
	if (!listing)
		return copies;
	std::vector<std::string> names;
	while (struct dirent* entry = readdir(listing))
		names.push_back(entry->d_name);
	closedir(listing);
	std::sort(names.begin(), names.end());
	for (const std::string& name : names) {
		static const std::string suffix = ".info";
		size_t dash = name.find('-');
		if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
		    dash == std::string::npos || dash == 0)
			continue;
		// For "123-4.info" the dash is at 3, so the process number is "123" and the stem is the
		// folder and "123-4".
		std::string pid = name.substr(0, dash);
		if (pid.find_first_not_of("0123456789") != std::string::npos || !HasEnded(folder, pid))
			continue;
		Copy copy;
		copy.stem = folder + name.substr(0, name.size() - suffix.size());
		// A note without its document: the program died before the first
		// copy was whole.
		if (access(XMLPath(copy.stem).c_str(), R_OK) != 0) {
			Remove(copy.stem);
			continue;
		}
		std::ifstream note(folder + name);
		std::getline(note, copy.title);
		std::getline(note, copy.original);
		copies.push_back(copy);
	}
	return copies;
}
