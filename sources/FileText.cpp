/*
 * Reads a whole regular file into a heap buffer while constructing, and frees it in the
 * destructor. Each failing step releases what was acquired so far and throws an OSException with
 * the caller's wording for that step.
 */
#include "FileText.h"

#include "foundation/OSException.h"
#include "foundation/qstring.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

const FileText::FailureTexts FileText::anyFile = {"Couldn't open file.", "Couldn't get size of file.",
                                                  "Couldn't read file."};

const char* const FileText::notRegularFile =
	"Couldn't open file: it is not a regular file (a pipe, a device or a socket).";

FileText::FileText(const char* path, const FailureTexts& failures)
{
	// Opened without blocking, so that a FIFO with no writer cannot hang the
	// program before its type is known; only regular files are read.
	int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (descriptor < 0)
		throw OSException(failures.open, errno);
	struct stat info;
	if (fstat(descriptor, &info) != 0) {
		// errno is saved first because close may overwrite it.
		int error = errno;
		close(descriptor);
		throw OSException(failures.size, error);
	}
	if (!S_ISREG(info.st_mode)) {
		close(descriptor);
		if (S_ISDIR(info.st_mode))
			throw OSException(failures.open, EISDIR);
		throw OSException(notRegularFile, 0);
	}
	// Non-blocking mode was only needed for the open, so it is switched off before reading.
	int flags = fcntl(descriptor, F_GETFL);
	if (flags >= 0)
		fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
	// From here the stream owns the descriptor, and fclose closes both.
	FILE* file = fdopen(descriptor, "r");
	if (!file) {
		int error = errno;
		close(descriptor);
		throw OSException(failures.open, error);
	}
	if (fseek(file, 0, SEEK_END) != 0) {
		int error = errno;
		fclose(file);
		throw OSException(failures.size, error);
	}
	long size = ftell(file);
	if (size < 0) {
		int error = errno;
		fclose(file);
		throw OSException(failures.size, error);
	}
	// Texts are measured in 32 bits; refuse before allocating anything.
	if ((long long) size > (long long) INT_MAX - qstring::capacitySlop - 1) {
		fclose(file);
		throw OSException(failures.read, EFBIG);
	}
	rewind(file);
	// An empty file still gets one byte, so bytes is never null. No terminator is added; length
	// tells where the text ends.
	bytes = new char[size > 0 ? size : 1];
	length = (unsigned int) size;
	if (size > 0 && fread(bytes, 1, size, file) != (size_t) size) {
		// A short read without a stream error, as when the file shrank after being measured,
		// leaves no useful errno, so EIO is reported.
		int error = ferror(file) ? errno : EIO;
		fclose(file);
		// The destructor does not run when a constructor throws, so the buffer is freed here.
		delete[] bytes;
		throw OSException(failures.read, error);
	}
	fclose(file);
}

FileText::~FileText()
{
	delete[] bytes;
}
