#pragma once

#include "string_slice.h"

class Error {
public:
	// A modal "Error" alert with one "OK" button; returns once dismissed.
	static void ShowError(string_slice message);
};
