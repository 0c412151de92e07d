#pragma once

#include "foundation/string_slice.h"

#include <string>

// One place where the lenient parser read a text that is not well-formed
// XML by changing it: what it did, where (a position in the parsed text),
// and the names involved. Writing the tree back writes the changed form.
class XMLRepair {
public:
	enum Kind {
		ClosedByOuterEndTag,  // name had no end tag; the end tag of other closed it
		ClosedByEndOfText,    // name had no end tag before the text ended
		StrayEndTag,          // the end tag of name matched no open element and was left out
		RepeatedAttribute,    // attribute name came more than once; the last value was kept
		UnquotedValue,        // the value of attribute name had no quotes
	};

	XMLRepair(Kind kind, const char* location, string_slice name, string_slice other = string_slice())
		: kind(kind), location(location), name(name), other(other)
	{
	}

	Kind GetKind() const { return kind; }
	const char* Location() const { return location; }
	// What was repaired, as a clause for a message: "<b> had no end tag; </a> closed it".
	std::string Description() const;

private:
	Kind kind;
	const char* location;
	string_slice name;
	string_slice other;
};
