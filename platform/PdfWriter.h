#pragma once

#include "app/PaperSize.h"
#include "app/PrintJob.h"

#include <functional>
#include <string>

// A print job's pages as a PDF document, drawn through cairo's PDF
// surface: text stays text (fonts embedded, with what each glyph stands
// for), so it can be selected and searched.
class PdfWriter {
public:
	// Hands the document's bytes to write in order (false from it: they
	// could not be written); false with the reason when the document could
	// not be made.
	static bool Write(PrintJob& job, const PaperSize& paper, const std::function<bool(const char*, size_t)>& write,
	                  std::string* error);
};
