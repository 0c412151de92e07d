/*
 * Looks up one key in the user-dirs file and turns its quoted value into a plain path. Lookup
 * reads the file afresh on each call and leaves the value to ParseValue; a missing file, like a
 * malformed value, gives an empty string.
 */
#include "UserDirectories.h"

#include <fstream>

[[maybe_unused]] static constexpr bool useAssertions = true;

UserDirectories::UserDirectories(const std::string& configHome, const std::string& home)
	: configHome(configHome), home(home)
{
}

std::string UserDirectories::Lookup(const std::string& key) const
{
	std::ifstream file(configHome + "/user-dirs.dirs");
	std::string line;
	std::string found;
	while (std::getline(file, line)) {
		std::string::size_type start = line.find_first_not_of(" \t");
		if (start == std::string::npos || line[start] == '#')
			continue;
		// The "=" is part of the comparison, so a key that is only the beginning of a longer one
		// doesn't match.
		if (line.compare(start, key.size() + 1, key + "=") != 0)
			continue;
		// A later line overrides an earlier one, as the shell would read it.
		found = ParseValue(line.substr(start + key.size() + 1));
	}
	return found;
}

std::string UserDirectories::ParseValue(const std::string& quoted) const
{
	std::string::size_type end = quoted.find_last_not_of(" \t\r");
	if (end == std::string::npos || quoted.size() < 2 || quoted[0] != '"' || quoted[end] != '"' || end == 0)
		return std::string();
	std::string raw;
	for (std::string::size_type i = 1; i < end; ++i) {
		if (quoted[i] == '\\' && i + 1 < end)
			++i;
		raw += quoted[i];
	}
	std::string path;
	// With home "/home/ann", "$HOME/Documents/" becomes "/home/ann/Documents"; "$HOMEWORK" is
	// refused because a slash or the end must follow.
	if (raw.compare(0, 5, "$HOME") == 0 && (raw.size() == 5 || raw[5] == '/')) {
		if (home.empty())
			return std::string();
		path = home + raw.substr(5);
	}
	else if (!raw.empty() && raw[0] == '/')
		path = raw;
	else
		return std::string();
	while (path.size() > 1 && path.back() == '/')
		path.pop_back();
	// A key set to the home folder itself means "not used".
	if (path == home)
		return std::string();
	return path;
}
