#pragma once

#include "string_slice.h"

class Error {
public:
	// A modal alert with one "OK" button, titled with the program's name;
	// returns once dismissed.
	static void ShowError(string_slice message);
};
