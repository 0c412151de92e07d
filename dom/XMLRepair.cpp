/*
 * Turns a recorded repair into a clause for a message, choosing the wording by kind and copying
 * the borrowed names into it.
 */
#include "XMLRepair.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

std::string Text(string_slice bytes)
{
	return std::string(bytes.begin(), bytes.length());
}

}  // namespace

std::string XMLRepair::Description() const
{
	switch (kind) {
		case ClosedByOuterEndTag:
			return "<" + Text(name) + "> had no end tag; </" + Text(other) + "> closed it";
		case ClosedByEndOfText:
			return "<" + Text(name) + "> had no end tag; the end of the file closed it";
		case StrayEndTag:
			return "</" + Text(name) + "> matched no open element and was left out";
		case RepeatedAttribute:
			return "the attribute " + Text(name) + " was given more than once; the last value was kept";
		case UnquotedValue:
			return "the value of the attribute " + Text(name) + " had no quotes";
	}
	// Reached only when kind is none of the enumerators, since each case above returns.
	return std::string();
}
