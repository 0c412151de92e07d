#pragma once

#include "DisplayableException.h"
#include "string_slice.h"

// A broken internal expectation. The description names the class and the
// operation ("TextSpan::Append: Not the same Text.") and borrows its bytes:
// throw sites pass literals or text that outlives the exception.
class InternalException : public DisplayableException {
public:
	explicit InternalException(string_slice description) : description(description) {}

	string_slice Description() const { return description; }
	void Display() const override;

private:
	string_slice description;
};
