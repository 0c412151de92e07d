#pragma once

#include "ReplayStep.h"

#include <string>

// Key strokes written as a script names them: "Return", "Page_Down",
// "ctrl+s", "shift+Tab", "ö", "ctrl++". They become the bytes and modifier
// bits the desktop delivers for the same stroke: Ctrl is the command key,
// except with Left and Right, where it is the option key like Alt; a letter
// with Shift is the capital letter, and a capital letter implies Shift.
class ReplayKeyNames {
public:
	// False with a reason when the stroke cannot be read.
	static bool Parse(const std::string& stroke, ReplayKey* key, std::string* error);
	// A modifier word of a pointer step ("shift", "ctrl", "alt") as its
	// bits: Ctrl with the pointer is the option key. 0 when it is none.
	static int PointerModifier(const std::string& word);

private:
	// The bytes of a named key, or empty.
	static std::string NamedKey(const std::string& name);
};
