#include "ReplacingFile.h"

#include "foundation/OSException.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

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
		ssize_t length = getxattr(from, name.c_str(), nullptr, 0);
		if (length < 0)
			continue;
		std::string value((size_t) length, '\0');
		length = getxattr(from, name.c_str(), value.data(), value.size());
		if (length >= 0)
			fsetxattr(to, name.c_str(), value.data(), (size_t) length, 0);
	}
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& target)
	: path(target)
{
	// Replace what a link points at, not the link itself.
	if (char* resolved = realpath(target.c_str(), nullptr)) {
		path = resolved;
		free(resolved);
	}
	std::string::size_type slash = path.rfind('/');
	std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
	std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	temporaryPath = folder + "." + name + ".XXXXXX";
	int fd = mkstemp(temporaryPath.data());
	if (fd < 0)
		throw OSException("Couldn't open file.", errno);
	struct stat info;
	mode_t mode = 0666;
	if (stat(path.c_str(), &info) == 0) {
		mode = info.st_mode & 07777;
		CopyUserAttributes(path.c_str(), fd);
	}
	else {
		mode_t mask = umask(0);
		umask(mask);
		mode &= ~mask;
	}
	fchmod(fd, mode);
	stream = fdopen(fd, "w+");
	if (!stream) {
		int error = errno;
		close(fd);
		unlink(temporaryPath.c_str());
		throw OSException("Couldn't open file.", error);
	}
}

ReplacingFile::~ReplacingFile()
{
	Abandon();
}

void ReplacingFile::Abandon()
{
	if (!stream)
		return;
	fclose(stream);
	stream = nullptr;
	unlink(temporaryPath.c_str());
}

// Flushes the new contents to disk and closes them; raises on failure.
void ReplacingFile::Finish()
{
	int error = 0;
	if (fflush(stream) != 0 || ferror(stream))
		error = errno ? errno : EIO;
	else if (fsync(fileno(stream)) != 0)
		error = errno;
	if (error) {
		Abandon();
		throw OSException("Couldn't write file.", error);
	}
	written = FileStamp::Of(fileno(stream));
	FILE* finished = stream;
	stream = nullptr;
	if (fclose(finished) != 0) {
		error = errno;
		unlink(temporaryPath.c_str());
		throw OSException("Couldn't write file.", error);
	}
}

// Makes the new name itself durable.
void ReplacingFile::Replaced()
{
	std::string::size_type slash = path.rfind('/');
	std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
	int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
	if (fd >= 0) {
		fsync(fd);
		close(fd);
	}
}

void ReplacingFile::Commit()
{
	Finish();
	if (rename(temporaryPath.c_str(), path.c_str()) != 0) {
		int error = errno;
		unlink(temporaryPath.c_str());
		throw OSException("Couldn't write file.", error);
	}
	Replaced();
}

bool ReplacingFile::CommitAsNewFile()
{
	Finish();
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
		unlink(temporaryPath.c_str());
		if (error == EEXIST)
			return false;
		throw OSException("Couldn't write file.", error);
	}
	Replaced();
	return true;
}
