#pragma once

#include <string>

// File services of the desktop through GIO: the freedesktop.org trash and
// the shared-mime-info guess of a file's type. Plain C++ on the outside.
class DesktopFiles {
public:
	enum TrashResult { Trashed, NoTrash, Failed };

	// Moves the file into the trash of its volume; errorCode gets an errno
	// value when it fails.
	static TrashResult Trash(const std::string& path, int* errorCode);
	// The MIME type the file's name and contents suggest, or empty.
	static std::string GuessMimeType(const std::string& path);
};
