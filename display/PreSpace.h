#pragma once

#include "Word.h"

// A run of spaces in preformatted text: as wide as all its spaces.
class PreSpace : public Word {
public:
	explicit PreSpace(string_slice spaces) : Word(spaces, false) {}

	bool IsWhitespace() override { return true; }
	bool IsPreSpace() override { return true; }
	bool ShouldBindBefore() override { return false; }
	bool ShouldBindAfter() override { return false; }
	const char* ClassName() const override { return "PreSpace"; }
};
