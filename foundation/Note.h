#pragma once

#include "string_slice.h"

// News for the user that is no error, such as where a file went: a modal
// alert with one "OK" button, titled like the others; returns once
// dismissed.
class Note {
public:
	static void Show(string_slice message);
};
