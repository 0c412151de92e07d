#pragma once

#include "BPoint.h"
#include "Rectangle.h"

#include <vector>

// A set of pixels kept as disjoint rectangles with integer, inclusive edges.
// A float rectangle covers every pixel it touches: left and top are taken
// down, right and bottom up, to whole pixels.
class BRegion {
public:
	// Integer pixel rectangle, edges inclusive.
	struct Span {
		int left, top, right, bottom;
		bool operator==(const Span& other) const
		{
			return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
		}
	};

	BRegion() = default;
	explicit BRegion(const Rectangle& rect) { Set(rect); }

	void Set(const Rectangle& rect);
	void MakeEmpty() { spans.clear(); }
	void Include(const Rectangle& rect);
	void Include(const BRegion& region);
	void Exclude(const Rectangle& rect);
	void Exclude(const BRegion& region);
	void IntersectWith(const BRegion& region);

	int CountRects() const { return (int) spans.size(); }
	Rectangle RectAt(int index) const;
	const std::vector<Span>& Spans() const { return spans; }
	// The smallest rectangle holding the region; invalid when it is empty.
	Rectangle Frame() const;
	bool Contains(BPoint point) const;
	// The same pixels moved by whole pixels (dx and dy are truncated).
	BRegion OffsetByCopy(float dx, float dy) const;
	bool IsEmpty() const { return spans.empty(); }
	// Number of pixels covered.
	long Area() const;

	static Span SpanOf(const Rectangle& rect);

private:
	void IncludeSpan(const Span& span);
	void ExcludeSpan(const Span& span);

	std::vector<Span> spans;
};
