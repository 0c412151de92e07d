#pragma once

#include "foundation/String.h"

#include <sys/types.h>

// What the editor asks of the desktop outside drawing and windows: where the
// program's data and the user's folders live, and file types. Directory paths
// returned here always end with "/".
class System {
public:
	// Owner all, group read and search: every folder created here.
	static constexpr mode_t defaultDirPerms = 0750;

	// The folder holding "Stylesheets/", "Aux-Docs/" and "Prototype Documents/":
	// $TARNWICK_APP_DIRECTORY when set, else the executable's folder when it
	// holds them (the build tree), else the installed share folder.
	static String AppDirectory();
	// The user's documents folder (XDG), created when missing.
	static String DocumentsDirectory();
	// $XDG_CONFIG_HOME/tarnwick/ (default ~/.config/tarnwick/), created when
	// missing. Empty when no home folder is known.
	static String SettingsDirectory();
	static String HomeDirectory();

	// Records the file's type in its user.mime_type attribute; failures are
	// not reported (a file system without user attributes simply has none).
	static void SetFileMimeType(String path, String type);
	// A name that can serve as one file name: every "/" becomes a backslash.
	static String AdjustFileName(String name);
};
