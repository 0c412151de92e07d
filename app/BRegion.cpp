/*
 * Keeps a set of pixels as a list of integer rectangles that do not overlap. Float rectangles pass
 * through SpanOf, then IncludeSpan and ExcludeSpan cut them against the list with Subtract, the
 * one place where a rectangle is split. Because the list stays disjoint, Area can add up the spans
 * and IntersectWith can pair them without counting a pixel twice.
 */
#include "BRegion.h"

#include <algorithm>
#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool Empty(const BRegion::Span& s)
{
	return s.left > s.right || s.top > s.bottom;
}

bool Overlap(const BRegion::Span& a, const BRegion::Span& b)
{
	// Inclusive edges call for <=: columns 0 to 4 and 4 to 9 share column 4, while 0 to 4 and 5 to
	// 9 only touch.
	return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The parts of a that lie outside b (at most four).
void Subtract(const BRegion::Span& a, const BRegion::Span& b, std::vector<BRegion::Span>& out)
{
	if (!Overlap(a, b)) {
		out.push_back(a);
		return;
	}
	// The pieces above and below take the full width of a, the side pieces only the rows shared
	// with b, so no two pieces overlap. Taking {3,3,5,5} from {0,0,9,9} leaves {0,0,9,2},
	// {0,6,9,9}, {0,3,2,5} and {6,3,9,5}: 30 + 40 + 9 + 12 = 91 pixels, which is 100 less 9.
	if (a.top < b.top)
		out.push_back({a.left, a.top, a.right, b.top - 1});
	if (a.bottom > b.bottom)
		out.push_back({a.left, b.bottom + 1, a.right, a.bottom});
	int top = std::max(a.top, b.top);
	int bottom = std::min(a.bottom, b.bottom);
	if (a.left < b.left)
		out.push_back({a.left, top, b.left - 1, bottom});
	if (a.right > b.right)
		out.push_back({b.right + 1, top, a.right, bottom});
}

}  // namespace

BRegion::Span BRegion::SpanOf(const Rectangle& rect)
{
	if (!rect.IsValid())
		return {0, 0, -1, -1};
	// Left 1.2 and right 3.5 become columns 1 to 4.
	return {(int) std::floor(rect.left), (int) std::floor(rect.top), (int) std::ceil(rect.right),
	        (int) std::ceil(rect.bottom)};
}

void BRegion::Set(const Rectangle& rect)
{
	spans.clear();
	Include(rect);
}

void BRegion::Include(const Rectangle& rect)
{
	Span span = SpanOf(rect);
	if (!Empty(span))
		IncludeSpan(span);
}

void BRegion::Include(const BRegion& region)
{
	for (const Span& span : region.spans)
		IncludeSpan(span);
}

void BRegion::Exclude(const Rectangle& rect)
{
	Span span = SpanOf(rect);
	if (!Empty(span))
		ExcludeSpan(span);
}

void BRegion::Exclude(const BRegion& region)
{
	for (const Span& span : region.spans)
		ExcludeSpan(span);
}

void BRegion::IntersectWith(const BRegion& region)
{
	std::vector<Span> result;
	for (const Span& a : spans) {
		for (const Span& b : region.spans) {
			Span common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
			            std::min(a.bottom, b.bottom)};
			if (!Empty(common))
				result.push_back(common);
		}
	}
	spans = std::move(result);
}

void BRegion::IncludeSpan(const Span& span)
{
	// Add only the pieces of the new span that no present span covers.
	std::vector<Span> pieces{span};
	for (const Span& present : spans) {
		std::vector<Span> rest;
		for (const Span& piece : pieces)
			Subtract(piece, present, rest);
		pieces = std::move(rest);
		// Nothing is left to add: the present spans already cover the new one, and the list stays
		// as it was.
		if (pieces.empty())
			return;
	}
	spans.insert(spans.end(), pieces.begin(), pieces.end());
}

void BRegion::ExcludeSpan(const Span& span)
{
	std::vector<Span> rest;
	for (const Span& present : spans)
		Subtract(present, span, rest);
	spans = std::move(rest);
}

Rectangle BRegion::RectAt(int index) const
{
	// A bad index gives the same default Rectangle that Frame gives for an empty region.
	if (index < 0 || index >= (int) spans.size())
		return Rectangle();
	const Span& s = spans[(size_t) index];
	return Rectangle(s.left, s.top, s.right, s.bottom);
}

Rectangle BRegion::Frame() const
{
	if (spans.empty())
		return Rectangle();
	Span frame = spans[0];
	for (const Span& s : spans) {
		frame.left = std::min(frame.left, s.left);
		frame.top = std::min(frame.top, s.top);
		frame.right = std::max(frame.right, s.right);
		frame.bottom = std::max(frame.bottom, s.bottom);
	}
	return Rectangle(frame.left, frame.top, frame.right, frame.bottom);
}

bool BRegion::Contains(BPoint point) const
{
	int x = (int) std::floor(point.x);
	int y = (int) std::floor(point.y);
	for (const Span& s : spans) {
		if (x >= s.left && x <= s.right && y >= s.top && y <= s.bottom)
			return true;
	}
	return false;
}

long BRegion::Area() const
{
	long area = 0;
	for (const Span& s : spans)
		area += (long) (s.right - s.left + 1) * (s.bottom - s.top + 1);
	return area;
}

BRegion BRegion::OffsetByCopy(float dx, float dy) const
{
	BRegion moved;
	moved.spans = spans;
	int x = (int) dx, y = (int) dy;
	for (Span& span : moved.spans)
		span = {span.left + x, span.top + y, span.right + x, span.bottom + y};
	return moved;
}
