#pragma once

#include <string>

// What the user is asked to pick in the desktop's file chooser: files to
// open (several at once), or the name to save a document under.
struct FileChoice {
	enum Kind { Open, Save };

	Kind kind = Open;
	// Saving: the name offered, and the folder it starts in (empty: the
	// chooser's own choice).
	std::string suggestedName;
	std::string folder;
};
