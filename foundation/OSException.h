#pragma once

#include "DisplayableException.h"
#include "qstring.h"
#include "string_slice.h"

// A failed file or platform call, with the platform's error code (0: none).
class OSException : public DisplayableException {
public:
	OSException(string_slice description, long error) : description(description), error((int) error) {}

	string_slice GetDescription() const { return description; }
	int GetError() const { return error; }
	// The description, and " (reason)" when there is a code.
	qstring Text() const;
	void Display() const override;

private:
	string_slice description;
	int error;
};
