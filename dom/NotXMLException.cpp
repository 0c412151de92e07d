/*
 * Joins the quoted path and the stored reason into one alert sentence.
 */
#include "NotXMLException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

std::string NotXMLException::ForFile(string_slice path) const
{
	return "\"" + std::string(path.begin(), path.length()) + "\" can't be opened: " + reason + ".";
}
