#pragma once

#include "foundation/string_slice.h"

#include <string>

// Raised when a file's bytes are no XML text at all (not text, not in an
// encoding the program reads, not starting with markup), before any
// parsing. The reason is a clause that follows "can't be opened: ".
class NotXMLException {
public:
	explicit NotXMLException(std::string reason) : reason(std::move(reason)) {}

	const std::string& Reason() const { return reason; }
	// The alert text for the file at path.
	std::string ForFile(string_slice path) const;

private:
	std::string reason;
};
