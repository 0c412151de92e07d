#include "ReplacingFile.h"

#include "foundation/OSException.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

const char* const ReplacingFile::folderNotWritable = "Couldn't write in the file's folder.";
const char* const ReplacingFile::openFailed = "Couldn't open file for writing.";
const char* const ReplacingFile::writeFailed = "Couldn't write file.";
const char* const ReplacingFile::noReader = "Couldn't write file: it is a pipe that nobody reads.";
const char* const ReplacingFile::isSocket = "Couldn't write file: it is a socket.";
const char* const ReplacingFile::accessNotKept = "Couldn't keep the file's access control list.";
const char* const ReplacingFile::cutShort =
	"Couldn't write file in place: it may be incomplete, but its whole new contents are kept beside it, "
	"in a hidden file named after it.";

namespace {

const char* const accessListAttribute = "system.posix_acl_access";
const char* const copySuffix = "XXXXXX";

// One attribute's value; false when the file has none (or the file system
// keeps no attributes).
bool ReadAttribute(const char* path, const char* name, std::string& value)
{
	for (;;) {
		ssize_t length = getxattr(path, name, nullptr, 0);
		if (length < 0)
			return false;
		value.assign((size_t) length, '\0');
		length = getxattr(path, name, value.data(), value.size());
		if (length >= 0) {
			value.resize((size_t) length);
			return true;
		}
		if (errno != ERANGE)  // ERANGE: it grew in between; ask again
			return false;
	}
}

// Carries the user attributes (the file type, mail status ...) over to the
// new file; a file system without them has nothing to carry.
void CopyUserAttributes(const char* from, int to)
{
	ssize_t size = listxattr(from, nullptr, 0);
	if (size <= 0)
		return;
	std::string names((size_t) size, '\0');
	size = listxattr(from, names.data(), names.size());
	if (size <= 0)
		return;
	names.resize((size_t) size);
	for (std::string::size_type start = 0; start < names.size();) {
		std::string name = names.c_str() + start;
		start += name.size() + 1;
		if (name.compare(0, 5, "user.") != 0)
			continue;
		std::string value;
		if (ReadAttribute(from, name.c_str(), value))
			fsetxattr(to, name.c_str(), value.data(), value.size(), 0);
	}
}

bool SameFile(const struct stat& a, const struct stat& b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The names mkstemp gives a copy of the file: "." NAME "." and six letters
// or digits.
bool IsCopyName(const char* entry, const std::string& prefix)
{
	std::string name(entry);
	if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
		return false;
	for (std::string::size_type i = prefix.size(); i < name.size(); ++i) {
		char c = name[i];
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
			return false;
	}
	return true;
}

// Writes everything, retrying short writes. A reader that goes away fails
// the write with EPIPE instead of ending the program with SIGPIPE.
int WriteAll(int descriptor, const char* data, size_t size)
{
	sigset_t pipeSignal, saved, pending;
	sigemptyset(&pipeSignal);
	sigaddset(&pipeSignal, SIGPIPE);
	pthread_sigmask(SIG_BLOCK, &pipeSignal, &saved);
	bool wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
	int error = 0;
	while (size > 0) {
		ssize_t written = write(descriptor, data, size);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0) {
			error = written < 0 ? errno : EIO;
			break;
		}
		data += written;
		size -= (size_t) written;
	}
	if (error == EPIPE && !wasPending) {
		// Take the signal this write raised, so that it is not delivered
		// once the mask is back.
		const struct timespec now = {0, 0};
		while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
		}
	}
	pthread_sigmask(SIG_SETMASK, &saved, nullptr);
	return error;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& requested) : path(requested)
{
	// Replace what a link points at, not the link itself.
	if (char* resolved = realpath(requested.c_str(), nullptr)) {
		path = resolved;
		free(resolved);
	}
	struct stat info;
	if (stat(path.c_str(), &info) != 0) {
		if (errno != ENOENT)
			throw OSException(openFailed, errno);
		OpenBeside(nullptr);
		return;
	}
	if (S_ISDIR(info.st_mode))
		throw OSException(openFailed, EISDIR);
	if (S_ISSOCK(info.st_mode))
		throw OSException(isSocket, 0);
	if (!S_ISREG(info.st_mode)) {
		// A pipe or a device is written into, never replaced by a file. Opened
		// without blocking, so that a pipe nobody reads fails at once.
		way = Way::IntoDevice;
		OpenTarget(info, O_WRONLY | O_NONBLOCK | O_NOCTTY);
		stream = open_memstream(&buffer, &bufferSize);
		if (!stream) {
			int error = errno;
			Abandon();
			throw OSException(openFailed, error);
		}
		return;
	}
	if (info.st_nlink > 1) {
		// A new file in its place would leave the other names with the old
		// contents: they are copied into the file itself on commit.
		way = Way::InPlace;
		OpenTarget(info, O_WRONLY);
	}
	try {
		OpenBeside(&info);
	}
	catch (...) {
		Abandon();
		throw;
	}
}

ReplacingFile::~ReplacingFile()
{
	Abandon();
}

// Opens the file itself, making sure it is the one looked at.
void ReplacingFile::OpenTarget(const struct stat& info, int flags)
{
	target = open(path.c_str(), flags | O_CLOEXEC);
	if (target < 0) {
		int error = errno;
		if (error == ENXIO && S_ISFIFO(info.st_mode))
			throw OSException(noReader, 0);
		throw OSException(openFailed, error);
	}
	struct stat opened;
	if (fstat(target, &opened) != 0 || !SameFile(opened, info)) {
		close(target);
		target = -1;
		throw OSException(openFailed, EAGAIN);
	}
	if (flags & O_NONBLOCK)
		fcntl(target, F_SETFL, fcntl(target, F_GETFL) & ~O_NONBLOCK);
}

// Makes the copy that takes the new contents: ".NAME.XXXXXX" in the file's
// folder, with what the old file carried.
void ReplacingFile::OpenBeside(const struct stat* existing)
{
	std::string pattern = Folder() + "." + Name() + "." + copySuffix;
	int fd = -1;
	for (int attempt = 0; fd < 0; ++attempt) {
		temporaryPath = pattern;
		fd = mkostemp(temporaryPath.data(), O_CLOEXEC);
		if (fd < 0) {
			int error = errno;
			temporaryPath.clear();
			throw OSException(folderNotWritable, error);
		}
		// The lock, held while the copy lives, tells it from the copy of a
		// save that died. Another save's clean-up may have taken the name
		// before the lock was held: then take another one.
		while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
		}
		struct stat own;
		if (fstat(fd, &own) != 0 || own.st_nlink == 0) {
			close(fd);
			fd = -1;
			temporaryPath.clear();
			if (attempt == 2)
				throw OSException(folderNotWritable, EAGAIN);
		}
	}
	const char* failure = nullptr;
	int error = 0;
	if (existing) {
		// The owner first: changing it clears the set-ID bits that the mode
		// sets again. A user who may not give the file away may still keep
		// its group.
		if (fchown(fd, existing->st_uid, existing->st_gid) != 0 && fchown(fd, (uid_t) -1, existing->st_gid) != 0) {
			// Neither is allowed: the copy stays the saver's.
		}
		CopyUserAttributes(path.c_str(), fd);
		fchmod(fd, existing->st_mode & 07777);
		// The access list goes after the mode, which would rewrite its mask.
		// Losing it could widen who may read the file: that fails the save.
		std::string accessList;
		if (ReadAttribute(path.c_str(), accessListAttribute, accessList) &&
		    fsetxattr(fd, accessListAttribute, accessList.data(), accessList.size(), 0) != 0) {
			failure = accessNotKept;
			error = errno;
		}
	}
	else {
		mode_t mask = umask(0);
		umask(mask);
		fchmod(fd, 0666 & ~mask);
	}
	if (!failure && !(stream = fdopen(fd, "w+"))) {
		failure = openFailed;
		error = errno;
	}
	if (failure) {
		close(fd);
		unlink(temporaryPath.c_str());
		temporaryPath.clear();
		throw OSException(failure, error);
	}
}

void ReplacingFile::Abandon()
{
	if (stream) {
		fclose(stream);
		stream = nullptr;
	}
	free(buffer);
	buffer = nullptr;
	if (target >= 0) {
		close(target);
		target = -1;
	}
	if (!temporaryPath.empty()) {
		unlink(temporaryPath.c_str());
		temporaryPath.clear();
	}
}

// Gets the new contents onto the disk; raises on failure.
void ReplacingFile::Flush()
{
	int error = 0;
	if (fflush(stream) != 0 || ferror(stream))
		error = errno ? errno : EIO;
	else if (way != Way::IntoDevice && fsync(fileno(stream)) != 0)
		error = errno;
	if (error) {
		Abandon();
		throw OSException(writeFailed, error);
	}
	// Taken before the new contents get their name, so that a program
	// changing the file right afterwards still shows as a change.
	if (way == Way::Replace)
		written = FileStamp::Of(fileno(stream));
}

// Closes the copy once it has its place; that releases its lock.
void ReplacingFile::CloseStream()
{
	FILE* finished = stream;
	stream = nullptr;
	if (fclose(finished) != 0) {
		int error = errno;
		Abandon();
		throw OSException(writeFailed, error);
	}
}

// The whole new contents are on disk beside the file: copy them into it and
// cut it to their length. A crash on the way leaves them there.
void ReplacingFile::CopyIntoOriginal()
{
	int from = fileno(stream);
	struct stat copy;
	if (fstat(from, &copy) != 0) {
		int error = errno;
		Abandon();
		throw OSException(writeFailed, error);
	}
	std::string chunk(1 << 16, '\0');
	bool touched = false;
	int error = 0;
	for (off_t done = 0; done < copy.st_size && !error;) {
		ssize_t got = pread(from, chunk.data(), chunk.size(), done);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0) {
			error = got < 0 ? errno : EIO;
			break;
		}
		for (ssize_t put = 0; put < got && !error;) {
			touched = true;
			ssize_t written = pwrite(target, chunk.data() + put, (size_t) (got - put), done + put);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0)
				error = written < 0 ? errno : EIO;
			else
				put += written;
		}
		done += got;
	}
	if (!error) {
		touched = true;
		if (ftruncate(target, copy.st_size) != 0)
			error = errno;
	}
	if (!error && fsync(target) != 0)
		error = errno;
	if (!error)
		written = FileStamp::Of(target);
	if (close(target) != 0 && !error)
		error = errno;
	target = -1;
	if (error && touched) {
		// The file may be half written: keep the only whole copy.
		temporaryPath.clear();
		Abandon();
		throw OSException(cutShort, error);
	}
	if (error) {
		Abandon();
		throw OSException(writeFailed, error);
	}
	unlink(temporaryPath.c_str());
	temporaryPath.clear();
	CloseStream();
}

void ReplacingFile::WriteIntoDevice()
{
	if (fflush(stream) != 0 || ferror(stream)) {
		int error = errno ? errno : ENOMEM;
		Abandon();
		throw OSException(writeFailed, error);
	}
	int error = WriteAll(target, buffer, bufferSize);
	if (close(target) != 0 && !error)
		error = errno;
	target = -1;
	Abandon();
	if (error)
		throw OSException(writeFailed, error);
}

// Makes the new name itself durable.
void ReplacingFile::Replaced() const
{
	std::string folder = Folder();
	int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0) {
		fsync(fd);
		close(fd);
	}
}

// A save that died (killed, or the machine went down) left its copy beside
// the file. Only this user's regular files of exactly that name are taken,
// and only those that no save under way holds locked.
void ReplacingFile::RemoveStaleCopies() const
{
	std::string folder = Folder();
	DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
	if (!listing)
		return;
	std::string prefix = "." + Name() + ".";
	int at = dirfd(listing);
	while (struct dirent* entry = readdir(listing)) {
		if (!IsCopyName(entry->d_name, prefix))
			continue;
		struct stat info, opened;
		if (fstatat(at, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
		    info.st_uid != geteuid())
			continue;
		int fd = openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
		if (fd < 0)
			continue;
		if (fstat(fd, &opened) == 0 && SameFile(opened, info) && flock(fd, LOCK_EX | LOCK_NB) == 0)
			unlinkat(at, entry->d_name, 0);
		close(fd);
	}
	closedir(listing);
}

std::string ReplacingFile::Folder() const
{
	std::string::size_type slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ReplacingFile::Name() const
{
	std::string::size_type slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReplacingFile::Commit()
{
	switch (way) {
		case Way::IntoDevice:
			WriteIntoDevice();
			return;
		case Way::InPlace:
			Flush();
			CopyIntoOriginal();
			break;
		case Way::Replace:
			Flush();
			// Renamed while still open and locked, so that no clean-up takes it.
			if (rename(temporaryPath.c_str(), path.c_str()) != 0) {
				int error = errno;
				Abandon();
				throw OSException(writeFailed, error);
			}
			temporaryPath.clear();
			CloseStream();
			Replaced();
			break;
	}
	RemoveStaleCopies();
}

bool ReplacingFile::CommitAsNewFile()
{
	if (way != Way::Replace) {
		// Something already has the name.
		Abandon();
		return false;
	}
	Flush();
	int result = renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
	if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
		// File systems without the flag: a hard link fails just the same when
		// the name is taken.
		result = link(temporaryPath.c_str(), path.c_str());
		if (result == 0)
			unlink(temporaryPath.c_str());
	}
	if (result != 0) {
		int error = errno;
		Abandon();
		if (error == EEXIST)
			return false;
		throw OSException(writeFailed, error);
	}
	temporaryPath.clear();
	CloseStream();
	Replaced();
	RemoveStaleCopies();
	return true;
}
