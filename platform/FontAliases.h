#pragma once

#include <string>

// The program's own font names (the two families the window controls ask
// for), resolved to installed faces by an alias file shipped with the data:
// "Fonts/tarnwick-aliases.conf". It is added to the process's font
// configuration only; the user's fontconfig files are read as ever and
// never changed.
class FontAliases {
public:
	static constexpr const char* fileName = "Fonts/tarnwick-aliases.conf";

	// Finds and loads the file, once a process; later calls do nothing. Runs
	// before the first font is resolved, so no font was matched without it.
	static void LoadOnce();
	// Adds the aliases of one file; false (with fontconfig's own message on
	// standard error) when it cannot be read or parsed.
	static bool Load(const std::string& path);
	// Where the file is: under TARNWICK_APP_DIRECTORY when that is set, else
	// beside the program, else in the installed data (share/tarnwick/).
	// Empty when none of them has it.
	static std::string FindFile();
	// The same, for a program that lives in programFolder (ending in "/").
	static std::string FindFileFor(const std::string& programFolder);
};
