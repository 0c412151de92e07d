#pragma once

#include "TempFolder.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Points HOME and the XDG folders at a fresh temporary folder for one test
// and puts the old values back afterwards, so nothing touches the real home.
class UserFolders {
public:
	UserFolders()
	{
		Set("HOME", folder.Path());
		Set("XDG_CONFIG_HOME", folder.File(".config"));
		Set("XDG_DATA_HOME", folder.File(".local/share"));
		Set("XDG_STATE_HOME", folder.File(".local/state"));
	}
	~UserFolders()
	{
		for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
			if (it->second.first)
				setenv(it->first.c_str(), it->second.second.c_str(), 1);
			else
				unsetenv(it->first.c_str());
		}
	}
	UserFolders(const UserFolders&) = delete;
	UserFolders& operator=(const UserFolders&) = delete;

	// Changes one more variable for the test's length (empty value: unset).
	void Set(const std::string& name, const std::string& value)
	{
		const char* old = getenv(name.c_str());
		saved.push_back({name, {old != nullptr, old ? std::string(old) : std::string()}});
		if (value.empty())
			unsetenv(name.c_str());
		else
			setenv(name.c_str(), value.c_str(), 1);
	}

	const TempFolder& Folder() const { return folder; }
	std::string Home() const { return folder.Path(); }

private:
	TempFolder folder;
	std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};
