#pragma once

#include "foundation/string_slice.h"

// One copy of every element and attribute name in use, shared by all
// documents on all threads and never freed: a node keeps a pointer to its
// name's entry
// (a word, not a String), and a name copied from here borrows bytes that
// last as long as the program, so no count is shared between threads.
class NodeNames {
public:
	static const string_slice* Intern(string_slice name);
};
