/*
 * Draws a print job page by page onto a cairo PDF surface whose bytes go to the caller's callback
 * as cairo produces them. Write paginates the job, draws each page and finishes the surface.
 * WriteBytes passes the chunks on and records a refusal in Output, which Write turns into its
 * error text.
 */
#include "PdfWriter.h"

#include "CairoCanvas.h"

#include <cairo-pdf.h>
#include <cmath>
#include <memory>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct Output {
	const std::function<bool(const char*, size_t)>* write;
	bool failed = false;
};

cairo_status_t WriteBytes(void* closure, const unsigned char* data, unsigned int length)
{
	auto* output = static_cast<Output*>(closure);
	// After one refused chunk the callback is not called again, so it gets no bytes from beyond
	// the gap.
	if (output->failed || !(*output->write)((const char*) data, length)) {
		output->failed = true;
		return CAIRO_STATUS_WRITE_ERROR;
	}
	return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool PdfWriter::Write(PrintJob& job, const PaperSize& paper, const std::function<bool(const char*, size_t)>& write,
                      std::string* error)
{
	// Declared before the surface so that it outlives it: destroying an unfinished surface can
	// still write through this closure.
	Output output{&write};
	// Destroyed however the job ends, a failure raised by it included.
	std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> held(
		cairo_pdf_surface_create_for_stream(WriteBytes, &output, paper.width, paper.height), cairo_surface_destroy);
	cairo_surface_t* surface = held.get();
	std::string title = job.Title();
	if (!title.empty())
		cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
	cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Tarnwick");
	int pages = job.Paginate(paper.width, paper.height);
	double unit = job.UnitInPoints();
	cairo_matrix_t toPage;
	// Pages are drawn in the job's units: with a unit of 0.75 points, paper 600 points wide gives
	// a canvas 800 units wide.
	cairo_matrix_init_scale(&toPage, unit, unit);
	for (int page = 0; page < pages && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; ++page) {
		{
			CairoCanvas canvas(surface, toPage, (int) std::floor(paper.width / unit),
			                   (int) std::floor(paper.height / unit));
			job.DrawPage(page, canvas);
		}
		cairo_surface_show_page(surface);
	}
	// Finishing writes out what remains of the document, so the status is read only afterwards.
	cairo_surface_finish(surface);
	cairo_status_t status = cairo_surface_status(surface);
	if (output.failed) {
		*error = "Couldn't write the PDF document.";
		return false;
	}
	if (status != CAIRO_STATUS_SUCCESS) {
		*error = std::string("Couldn't make the PDF document: ") + cairo_status_to_string(status) + ".";
		return false;
	}
	return true;
}
