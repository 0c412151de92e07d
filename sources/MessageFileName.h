#pragma once

#include "foundation/string_slice.h"

#include <ctime>
#include <string>

// The file name an outgoing message is saved under: its subject, trimmed,
// made one plain name, then the time it was first saved, " 2000.01.05.13.45.12"
// in local time. A "/" becomes a backslash; control characters (line
// breaks among them) and runs of blanks become one blank; a leading "." becomes "_", so that the
// file is never hidden; and the subject is cut, at a character's edge, to
// longestSubject bytes.
class MessageFileName {
public:
	static constexpr size_t longestSubject = 200;

	static std::string Make(string_slice subject, time_t when);
};
