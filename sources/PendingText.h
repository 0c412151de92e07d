#pragma once

#include "GrowingText.h"
#include "foundation/String.h"

// Text gathered piece by piece, mostly from a message's own bytes. Pieces that
// follow one another in those bytes are joined without copying, so a
// paragraph of unquoted lines borrows the message; pieces that do not (the
// lines of a quotation, with their prefixes cut out) are copied once into
// storage of their own.
class PendingText {
public:
	void Add(string_slice piece);
	bool empty() const { return run.empty() && joined.empty(); }
	// The gathered text, after which nothing is pending.
	String Take();

private:
	// The latest stretch of adjacent pieces, still borrowed.
	string_slice run;
	// Earlier stretches, copied, once a piece did not follow the one before.
	GrowingText joined;
	bool copied = false;
};
