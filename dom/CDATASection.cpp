/*
 * Splits a CDATA section into two of its kind; an offset at or past the end is refused, so the new
 * section is never empty.
 */
#include "CDATASection.h"

#include "DOMException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Text* CDATASection::SplitText(unsigned long offset)
{
	if (offset >= Length())
		throw DOMException(DOMException::IndexSizeErr);
	return SplitInto(new CDATASection(SubstringData(offset, Length() - offset)), offset);
}
