#pragma once

#include "foundation/string_slice.h"

// The whole of a file's bytes, read in one go and owned for as long as the
// trees that borrow them live. Failures raise OSException with the reason.
class FileText {
public:
	explicit FileText(const char* path);
	~FileText();
	FileText(const FileText&) = delete;
	FileText& operator=(const FileText&) = delete;

	string_slice Text() const { return string_slice(bytes, length); }

private:
	char* bytes = nullptr;
	unsigned int length = 0;
};
