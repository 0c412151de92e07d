#pragma once

#include <string>

class Confirmer {
public:
	// A modal question titled with the program's name; button1 and button2
	// may be null. Returns the index of the pressed button; Escape answers 0.
	static int Confirm(const char* text, const char* button0, const char* button1 = nullptr,
	                   const char* button2 = nullptr);
	// The first character of the label, A-Z folded to a-z; empty for none.
	static std::string ShortcutFor(const char* label);
};
