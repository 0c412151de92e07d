#pragma once

#include "FileStamp.h"

#include <cstdio>
#include <string>

// Writes a file's new contents beside it and puts them in its place in one
// step, so that a crash or a full disk never leaves a truncated file. The
// new file keeps the old one's permissions and its user attributes (the
// file type among them).
class ReplacingFile {
public:
	explicit ReplacingFile(const std::string& path);
	~ReplacingFile();  // abandons the new contents unless committed
	ReplacingFile(const ReplacingFile&) = delete;
	ReplacingFile& operator=(const ReplacingFile&) = delete;

	FILE* Stream() const { return stream; }
	// Flushes to disk and replaces the file; raises OSException on failure,
	// leaving the old file as it was.
	void Commit();
	// The same for a file that must not exist yet: returns false, writing
	// nothing, when something has taken the name in the meantime.
	bool CommitAsNewFile();
	// The file as committed, taken before it got its name, so a program
	// that changes it right afterwards still shows as a change.
	const FileStamp& Written() const { return written; }

private:
	void Abandon();
	void Finish();
	void Replaced();

	std::string path;
	std::string temporaryPath;
	FILE* stream = nullptr;
	FileStamp written;
};
