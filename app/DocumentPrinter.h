#pragma once

#include "PageBreaker.h"
#include "PrintJob.h"

#include <memory>
#include <string>
#include <vector>

class DocumentSource;
class EditStylesheet;
class RenderDirector;

// A document printed on pages: laid out at the width the paper leaves
// between its margins, with the stylesheet its window shows it with, and
// broken into pages between lines. Only the document is drawn (no
// selection, no controls), each page with its number in the footer.
class DocumentPrinter : public PrintJob {
public:
	// A pixel on paper is what it is on a common screen: 96 to the inch,
	// so that the stylesheet's 16 px text prints at 12 points.
	static constexpr double pointsPerPixel = 0.75;
	// The white paper around the printed document, in pixels; the footer
	// stands in the bottom margin.
	static constexpr int sideMargin = 72;
	static constexpr int topMargin = 72;
	static constexpr int bottomMargin = 96;
	static constexpr int footerSize = 12;
	// How far below its line a word may reach (see DrawPage).
	static constexpr int inkOverhang = 4;

	// The source (not owned) is the printer's alone while it lasts; without
	// a stylesheet (not owned) the one a window would choose is used.
	DocumentPrinter(DocumentSource* source, std::string title, EditStylesheet* stylesheet = nullptr);
	~DocumentPrinter() override;

	int Paginate(double paperWidth, double paperHeight) override;
	double UnitInPoints() override { return pointsPerPixel; }
	void DrawPage(int index, Canvas& canvas) override;
	std::string Title() override { return title; }

	// The last pagination's layout, lines and page tops (in pixels).
	RenderDirector* Director() const { return director.get(); }
	const std::vector<PageBreaker::Line>& Lines() const { return lines; }
	const std::vector<int>& PageTops() const { return pageTops; }
	// What the footer of page index (0 the first) says.
	std::string FooterText(int index) const;

private:
	DocumentSource* source;
	std::string title;
	EditStylesheet* stylesheet;
	std::unique_ptr<RenderDirector> director;
	int layoutWidth = -1;
	// The height of the document each page shows.
	int pageHeight = 0;
	std::vector<PageBreaker::Line> lines;
	std::vector<int> pageTops;
};
