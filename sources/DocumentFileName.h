#pragma once

#include "foundation/string_slice.h"

#include <string>

// The file name a new document's title gives. The title is the user's text,
// so it is made into one plain name: runs of white space (line breaks and
// tabs among them) become one blank, a "/" becomes a backslash, a NUL and a
// leading "." (a hidden file, or "." and "..") become "_", and the name is
// cut, at a character's edge, to what the file system allows. The
// extension of the document's type is added unless the title ends with it.
class DocumentFileName {
public:
	// The longest file name Linux file systems take, in bytes.
	static constexpr size_t longestName = 255;

	DocumentFileName(string_slice title, const std::string& extension);

	// False when nothing of the title is left to name a file by.
	bool IsUsable() const { return !base.empty(); }
	// The name to try first (1), then "Title 2.xhtml", "Title 3.xhtml", ...
	// for when the names before it are taken.
	std::string Choice(int number) const;

private:
	std::string base;
	std::string extension;
};
