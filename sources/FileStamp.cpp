/*
 * Builds stamps from stat or fstat results and compares them field by field. When the call fails,
 * for whatever reason, the stamp is the same as for a missing file.
 */
#include "FileStamp.h"

#include <sys/stat.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

FileStamp FileStamp::FromInfo(const struct stat& info)
{
	FileStamp stamp;
	stamp.exists = true;
	stamp.device = info.st_dev;
	stamp.inode = info.st_ino;
	stamp.size = info.st_size;
	stamp.modified = info.st_mtim;
	return stamp;
}

FileStamp FileStamp::Of(const char* path)
{
	struct stat info;
	return stat(path, &info) == 0 ? FromInfo(info) : FileStamp();
}

FileStamp FileStamp::Of(int fd)
{
	struct stat info;
	return fstat(fd, &info) == 0 ? FromInfo(info) : FileStamp();
}

bool FileStamp::operator==(const FileStamp& other) const
{
	// Two missing files are equal; a missing and an existing one differ.
	if (!exists || !other.exists)
		return exists == other.exists;
	return device == other.device && inode == other.inode && size == other.size &&
	       modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}
