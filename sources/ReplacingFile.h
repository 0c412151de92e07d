#pragma once

#include "FileStamp.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/stat.h>

// Writes a file's new contents beside it and puts them in its place in one
// step, so that a crash or a full disk never leaves a truncated file. The
// new file keeps what the old one carried: its owner and group (as far as
// the process may give them), its permissions, its access control list and
// its user attributes (the file type among them). A file with several names
// is written in place, after its whole new contents are safe beside it, so
// that every name sees them. A target that is not a regular file (a pipe, a
// device) is never replaced: the contents are written into it on commit. A
// successful commit removes what saves that died left behind.
class ReplacingFile {
public:
	// The descriptions of the failures, each distinct so that callers can
	// tell them apart; most carry the system's reason.
	static const char* const folderNotWritable;
	static const char* const openFailed;
	static const char* const writeFailed;
	static const char* const noReader;
	static const char* const isSocket;
	static const char* const accessNotKept;
	static const char* const cutShort;

	explicit ReplacingFile(const std::string& path);
	~ReplacingFile();  // abandons the new contents unless committed
	ReplacingFile(const ReplacingFile&) = delete;
	ReplacingFile& operator=(const ReplacingFile&) = delete;

	FILE* Stream() const { return stream; }
	// Flushes to disk and replaces the file; raises OSException on failure,
	// leaving the old file as it was (cutShort is the one exception).
	void Commit();
	// The same for a file that must not exist yet: returns false, writing
	// nothing, when something has taken the name in the meantime.
	bool CommitAsNewFile();
	// The file as committed, taken before it got its name, so a program
	// that changes it right afterwards still shows as a change.
	const FileStamp& Written() const { return written; }

private:
	// Replace: a new file takes the old one's name. InPlace: the new
	// contents are copied into the old file. IntoDevice: they are written
	// into the target as it is.
	enum class Way { Replace, InPlace, IntoDevice };

	void OpenTarget(const struct stat& info, int flags);
	void OpenBeside(const struct stat* existing);
	void Abandon();
	void Flush();
	void CloseStream();
	void CopyIntoOriginal();
	void WriteIntoDevice();
	void Replaced() const;
	void RemoveStaleCopies() const;
	std::string Folder() const;
	std::string Name() const;

	std::string path;
	std::string temporaryPath;
	Way way = Way::Replace;
	FILE* stream = nullptr;
	int target = -1;         // the file itself, when written in place
	char* buffer = nullptr;  // what goes into a device
	size_t bufferSize = 0;
	FileStamp written;
};
