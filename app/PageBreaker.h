#pragma once

#include <vector>

class BlockableDisplayNode;
class DocumentDisplayNode;

// Where a laid-out document breaks into pages: between its lines, never
// through one.
class PageBreaker {
public:
	// One line, or a block that holds none (a rule, an image), in document
	// coordinates; the bottom is the next line's top.
	struct Line {
		int top;
		int bottom;
		// A line of a block whose "page-break-after" is "avoid" (a heading):
		// it goes to the next page with the line after it.
		bool keepWithNext = false;
	};

	// Every line of the leaf blocks, and every block without lines that
	// has a height, in document order.
	static std::vector<Line> Lines(DocumentDisplayNode* root);
	// The document y each page starts at, the first at 0: a page shows up
	// to pageHeight of the document, and a line that would run past its
	// bottom starts the next page, and with it the lines before it that
	// keep with the next, unless they would leave their page empty. Only a
	// line taller than a whole page is cut, at the page's bottom.
	static std::vector<int> PageTops(const std::vector<Line>& lines, int pageHeight);

private:
	static void AddLines(BlockableDisplayNode* block, int top, std::vector<Line>* lines);
};
