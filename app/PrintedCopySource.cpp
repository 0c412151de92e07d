/*
 * Clones the whole document tree once, at construction; the source owns the clone and frees it.
 */
#include "PrintedCopySource.h"

#include "dom/Document.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

PrintedCopySource::PrintedCopySource(Document* original, string_slice title)
	: copy(static_cast<Document*>(original->CloneNode(true))), title(title)
{
}

PrintedCopySource::~PrintedCopySource() = default;
