#pragma once

#include "foundation/string_slice.h"

// The whole of a file's bytes, read in one go and owned for as long as the
// trees that borrow them live. Failures raise OSException with the reason.
class FileText {
public:
	// The descriptions of the three failures, for callers that name their
	// own file in them. Plain pointers, so the defaults are set before any
	// static constructor runs.
	struct FailureTexts {
		const char* open;
		const char* size;
		const char* read;
	};
	static const FailureTexts anyFile;
	// The description when the path names a pipe, a device or a socket,
	// which are refused before anything is read from them.
	static const char* const notRegularFile;

	explicit FileText(const char* path, const FailureTexts& failures = anyFile);
	~FileText();
	FileText(const FileText&) = delete;
	FileText& operator=(const FileText&) = delete;

	string_slice Text() const { return string_slice(bytes, length); }

private:
	char* bytes = nullptr;
	unsigned int length = 0;
};
