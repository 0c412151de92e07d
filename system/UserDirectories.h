#pragma once

#include <string>

// Reads the XDG user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs): lines such
// as XDG_DOCUMENTS_DIR="$HOME/Documents". Only "$HOME/..." and absolute
// values count, as the format allows; anything else reads as unset.
class UserDirectories {
public:
	UserDirectories(const std::string& configHome, const std::string& home);

	// The folder named by KEY (without a trailing slash), or empty when unset.
	std::string Lookup(const std::string& key) const;

private:
	std::string ParseValue(const std::string& quoted) const;

	std::string configHome;
	std::string home;
};
