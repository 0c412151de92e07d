#include "ReplacingFile.h"

#include "foundation/OSException.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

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
	if (stat(path.c_str(), &info) == 0)
		mode = info.st_mode & 07777;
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

void ReplacingFile::Commit()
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
	FILE* finished = stream;
	stream = nullptr;
	if (fclose(finished) != 0) {
		error = errno;
		unlink(temporaryPath.c_str());
		throw OSException("Couldn't write file.", error);
	}
	if (rename(temporaryPath.c_str(), path.c_str()) != 0) {
		error = errno;
		unlink(temporaryPath.c_str());
		throw OSException("Couldn't write file.", error);
	}
}
