/*
 * GoogleTest picks these overloads by argument type, so failed comparisons show the text in
 * quotes.
 */
#include "StringPrinting.h"

#include <iomanip>

void PrintTo(const string_slice& s, std::ostream* os)
{
	*os << std::quoted(Str(s));
}

void PrintTo(const String& s, std::ostream* os)
{
	*os << std::quoted(Str(s));
}

void PrintTo(const qstring& s, std::ostream* os)
{
	*os << std::quoted(Str(s));
}
