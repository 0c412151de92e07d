#include "DocumentPrinter.h"

#include "Font.h"
#include "NativeView.h"
#include "RenderDirector.h"
#include "View.h"
#include "display/BlockDrawContext.h"
#include "display/DocumentDisplayNode.h"

#include <algorithm>
#include <cmath>
#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// A view drawing straight onto the page's canvas.
class PageView final : public View {
public:
	using View::View;
	~PageView() = default;
};

// The document on paper: placeholders and the like are not drawn.
class PrintDirector final : public RenderDirector {
public:
	using RenderDirector::RenderDirector;
	bool ShowsEditingMarks() override { return false; }
};

}  // namespace

DocumentPrinter::DocumentPrinter(DocumentSource* source, std::string title, EditStylesheet* stylesheet)
	: source(source), title(std::move(title)), stylesheet(stylesheet)
{
}

DocumentPrinter::~DocumentPrinter() = default;

int DocumentPrinter::Paginate(double paperWidth, double paperHeight)
{
	int width = std::max(1, (int) std::floor(paperWidth / pointsPerPixel) - 2 * sideMargin);
	pageHeight = std::max(1, (int) std::floor(paperHeight / pointsPerPixel) - topMargin - bottomMargin);
	if (!director || width != layoutWidth) {
		// The director is made anew for another width: its source has one
		// director at a time.
		director.reset();
		// A render director keeps its own margins out of the width it lays
		// out at; here the paper's margins stand in for them.
		director = std::make_unique<PrintDirector>(source, width + 2 * RenderDirector::pageHMargin, stylesheet);
		layoutWidth = width;
	}
	lines = PageBreaker::Lines(director->GetDocDisplayNode());
	pageTops = PageBreaker::PageTops(lines, pageHeight);
	return (int) pageTops.size();
}

std::string DocumentPrinter::FooterText(int index) const
{
	return "Page " + std::to_string(index + 1) + " of " + std::to_string(pageTops.size());
}

void DocumentPrinter::DrawPage(int index, Canvas& canvas)
{
	if (!director || index < 0 || index >= (int) pageTops.size())
		return;
	int top = pageTops[index];
	int bottom = index + 1 < (int) pageTops.size() ? pageTops[index + 1] : std::max(top, director->GetDocumentHeight());
	int shown = std::min(pageHeight, bottom - top);
	int paperWidth = canvas.PixelWidth();
	int paperHeight = canvas.PixelHeight();

	NativeView native(Rectangle(0, 0, paperWidth - 1, paperHeight - 1), "page view", NativeView::followAllSides,
	                  NativeView::willDraw);
	PageView view(&native);
	std::recursive_mutex lock;
	native.AttachToBitmap(&canvas, &lock);
	view.Lock();

	// What belongs to the next page is not drawn here, not even in part.
	view.PushState();
	if (shown > 0) {
		// A word in a smaller font with a deeper descent, on the baseline of
		// a larger one, reaches a little below its line: on the page of its
		// line it is drawn whole, and the next page leaves it out rather
		// than show a sliver of it.
		BRegion area(Rectangle(0, topMargin, paperWidth - 1, topMargin + shown - 1 + inkOverhang));
		view.ConstrainClippingRegion(&area);
		int yOffset = topMargin - top;
		int from = index == 0 ? top : top + inkOverhang;
		BlockDrawContext context(director.get(), &view, sideMargin, yOffset, from, top + shown - 1);
		if (DocumentDisplayNode* root = director->GetDocDisplayNode())
			root->BlockDraw(&context);
	}
	view.PopState();

	Font font(View::defaultFamily, footerSize, Font::Normal);
	view.SetFont(&font);
	view.SetHighColor({96, 96, 96, 255});
	view.SetDrawingMode(View::alphaMode);
	std::string footer = FooterText(index);
	int footerWidth = font.WidthOf(string_slice(footer.c_str()));
	int baseline = paperHeight - bottomMargin / 2;
	view.DrawString(string_slice(footer.c_str()), (paperWidth - footerWidth) / 2, baseline);
	view.Sync();
	view.Unlock();
}
