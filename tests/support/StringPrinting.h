#pragma once

#include "foundation/String.h"
#include "foundation/qstring.h"
#include "foundation/string_slice.h"

#include <ostream>
#include <string>

// Readable test failures for the text types, and std::string views of them.
inline std::string Str(string_slice s)
{
	return s.empty() ? std::string() : std::string(s.begin(), s.length());
}

void PrintTo(const string_slice& s, std::ostream* os);
void PrintTo(const String& s, std::ostream* os);
void PrintTo(const qstring& s, std::ostream* os);
