#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The desktop's recently used files (GtkRecentManager, the shared
// recently-used list), reached from any thread through the main thread.
class DesktopRecentFiles {
public:
	static void Add(const std::string& path);
	// This program's files in the list that still exist, newest first.
	static std::vector<std::string> Read(size_t most);
};
