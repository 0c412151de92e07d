#pragma once

#include <ctime>
#include <sys/types.h>

struct stat;

// What tells one version of a file from another without reading it: the
// file it is (device and inode, which a program that replaces the file
// changes) and its size and modification time (which one that writes in
// place changes). A stamp taken when a file is read or written, compared
// with a fresh one, shows whether another program changed it meanwhile.
class FileStamp {
public:
	// No file: what a missing path gives.
	FileStamp() = default;
	static FileStamp Of(const char* path);
	static FileStamp Of(int fd);

	bool Exists() const { return exists; }
	bool operator==(const FileStamp& other) const;

private:
	static FileStamp FromInfo(const struct stat& info);

	bool exists = false;
	dev_t device = 0;
	ino_t inode = 0;
	off_t size = 0;
	timespec modified = {};
};
