#include "FileText.h"

#include "foundation/OSException.h"
#include "foundation/qstring.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/stat.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

const FileText::FailureTexts FileText::anyFile = {
	"Couldn't open file.", "Couldn't get size of file.", "Couldn't read file."};

FileText::FileText(const char* path, const FailureTexts& failures)
{
	FILE* file = fopen(path, "r");
	if (!file)
		throw OSException(failures.open, errno);
	struct stat info;
	if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
		fclose(file);
		throw OSException(failures.open, EISDIR);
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
	bytes = new char[size > 0 ? size : 1];
	length = (unsigned int) size;
	if (size > 0 && fread(bytes, 1, size, file) != (size_t) size) {
		int error = ferror(file) ? errno : EIO;
		fclose(file);
		delete[] bytes;
		throw OSException(failures.read, error);
	}
	fclose(file);
}

FileText::~FileText()
{
	delete[] bytes;
}
