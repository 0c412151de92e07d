/*
 * Outlines a run of glyphs and answers questions about that outline: its bounds, visibility, hits,
 * and where a drag arrow or a tag attaches. Glyph positions, and the path built from them, are
 * relative to the first glyph's leaf block; BlockOrigin is added last, or taken off an incoming
 * point first. Nothing measured is kept, so a new layout is followed as long as the two glyphs
 * live.
 */
#include "GlyphsHilite.h"

#include "app/BRegion.h"
#include "app/Font.h"
#include "app/Shape.h"
#include "app/View.h"
#include "display/BlockableDisplayNode.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

GlyphsHilite::GlyphsHilite(GlyphRef first, GlyphRef last, rgb_color color) : first(first), last(last), color(color)
{
	// That both glyphs share a leaf block is not checked here, yet every position is offset by the
	// first one's block.
	if (!first.IsValid() || !last.IsValid())
		throw InternalException("GlyphsHilite ctor: invalid GlyphRef.");
}

BlockableDisplayNode* GlyphsHilite::Block()
{
	return first.GetTextNode()->EnclosingLeafBlock();
}

BPoint GlyphsHilite::BlockOrigin()
{
	BlockableDisplayNode* block = Block();
	return block ? BPoint((float) block->LeftSpace(), (float) block->Top()) : BPoint(0, 0);
}

int GlyphsHilite::BlockWidth()
{
	BlockableDisplayNode* block = Block();
	return block ? block->Width() : 0;
}

static Font* FontOf(const GlyphRef& ref)
{
	// Throws instead of answering null, so callers use the font without a test.
	Font* font = ref.GetTextNode()->CurFont();
	if (!font)
		throw InternalException("GlyphsHilite: text has no font.");
	return font;
}

Font* GlyphsHilite::FirstFont()
{
	return FontOf(first);
}

Font* GlyphsHilite::LastFont()
{
	return FontOf(last);
}

bool GlyphsHilite::OnOneLine()
{
	return first.GetGlyph()->GetLine() == last.GetGlyph()->GetLine();
}

int GlyphsHilite::LastRight()
{
	return last.GetGlyph()->GetX() + last.GetGlyph()->Width(LastFont());
}

int GlyphsHilite::LastBottom()
{
	Font* font = LastFont();
	return last.GetGlyph()->GetY() + font->Ascent() + font->Descent();
}

void GlyphsHilite::BuildOutline(Shape& shape)
{
	Font* fontF = FirstFont();
	Font* fontL = LastFont();
	Glyph* firstGlyph = first.GetGlyph();
	Glyph* lastGlyph = last.GetGlyph();

	// Corners: a part of the glyphs' widths, never under the minimum.
	int c = (int) ((float) firstGlyph->Width(fontF) * xCornerLength);
	float lastHalf = (float) lastGlyph->Width(fontL) * 0.5f;
	if (lastHalf < (float) c)
		c = (int) lastHalf;
	// First and last glyphs 30 and 20 wide give 12, cut to the last one's half, 10. A first glyph
	// 10 wide gives 4, which is raised to 8.
	if (c <= 7)
		c = minCornerRadius;
	int v = (int) ((float) fontF->Ascent() * yCornerLength);

	int left = firstGlyph->GetX() - xOutset;
	int right = lastGlyph->GetX() + lastGlyph->Width(fontL) + xOutset;
	int width = BlockWidth();

	// The path runs clockwise from below the top left corner. Here and below, a vertical corner is
	// entered from a vertical edge and a horizontal one from a horizontal edge.
	if (OnOneLine()) {
		int top = firstGlyph->GetY() - yOutset;
		int bottom = lastGlyph->GetY() + fontL->Ascent() + fontL->Descent() + yOutset;
		shape.MoveTo(left, top + v);
		shape.VerticalCornerTo(left + c, top);
		shape.LineTo(right - c, top);
		shape.HorizontalCornerTo(right, top + v);
		shape.LineTo(right, bottom - v);
		shape.VerticalCornerTo(right - c, bottom);
		shape.LineTo(left + c, bottom);
		shape.HorizontalCornerTo(left, bottom - v);
		shape.LineTo(left, top + v);
		shape.Close();
		return;
	}

	// In a block 300 wide, a run from x 200 to a last glyph ending at 80 has left 198 and right
	// 82, so its parts are apart. With a full line between them they would be joined, hence the
	// test for the very next line.
	if (lastGlyph->GetLine() == firstGlyph->GetLine() + 1 && left >= right) {
		// The two parts do not overlap: each is open toward the block's edge.
		int top1 = firstGlyph->GetY();
		int bottom1 = top1 + fontF->Ascent() + fontF->Descent();
		shape.MoveTo(width, top1);
		shape.LineTo(left + c, top1);
		shape.HorizontalCornerTo(left, top1 + v);
		shape.LineTo(left, bottom1 - v);
		shape.VerticalCornerTo(left + c, bottom1);
		shape.LineTo(width, bottom1);
		int top2 = lastGlyph->GetY();
		int bottom2 = top2 + fontL->Ascent() + fontL->Descent();
		shape.MoveTo(0, top2);
		shape.LineTo(right - c, top2);
		shape.HorizontalCornerTo(right, top2 + v);
		shape.LineTo(right, bottom2 - v);
		shape.VerticalCornerTo(right - c, bottom2);
		shape.LineTo(0, bottom2);
		// Starts a new subpath where the pen already is, so that Close has no edge to draw and the
		// piece stays open at 0.
		shape.MoveTo(0, bottom2);
		shape.Close();
		return;
	}

	int L = -xOutset;
	int R = width + xOutset;
	int top = firstGlyph->GetY();
	int P = lastGlyph->GetY();
	int bottom = P + fontL->Ascent() + fontL->Descent();
	shape.MoveTo(left, top + v);
	shape.VerticalCornerTo(left + c, top);
	shape.LineTo(R - c, top);
	shape.HorizontalCornerTo(R, top + v);
	shape.LineTo(R, P - v);
	// A step too narrow for two corners lets them meet halfway: with c 8, R 302 and right 290, the
	// 12 between is under 16 and they meet at 296.
	if (R - right < 2 * c)
		shape.VerticalCornerTo((right + R) / 2, P);
	else {
		shape.VerticalCornerTo(R - c, P);
		shape.LineTo(right + c, P);
	}
	shape.HorizontalCornerTo(right, P + v);
	shape.LineTo(right, bottom - v);
	shape.VerticalCornerTo(right - c, bottom);
	shape.LineTo(L + c, bottom);
	shape.HorizontalCornerTo(L, bottom - v);
	// A first glyph at x 0 has its left edge on the block's own, so there is no step under the
	// first line.
	if (left == L)
		shape.LineTo(L, top + v);
	else {
		int H = top + fontF->Ascent() + fontF->Descent();
		shape.LineTo(L, H + v);
		if (left - L < 2 * c)
			shape.VerticalCornerTo((left + L) / 2, H);
		else {
			shape.VerticalCornerTo(L + c, H);
			shape.LineTo(left - c, H);
		}
		shape.HorizontalCornerTo(left, H - v);
		shape.LineTo(left, top + v);
	}
	shape.Close();
}

void GlyphsHilite::Draw(View* view, BPoint origin, Rectangle exclude)
{
	view->PushState();
	view->SetPenSize(lineWidth);
	view->SetDrawingMode(View::alphaMode);
	view->SetHighColor(color);
	// The excluded box comes in document coordinates and is shifted by the view's origin before it
	// is cut from the clip. PopState undoes the clipping along with the pen settings.
	if (exclude.IsValid()) {
		BRegion clip(Rectangle(0, 0, 32767, 32767));
		clip.Exclude(exclude.OffsetByCopy(origin.x, origin.y));
		view->ConstrainClippingRegion(&clip);
	}
	Shape shape;
	BuildOutline(shape);
	// The path is in block coordinates, so the pen's position supplies the offset to the view.
	view->MovePenTo(origin + BlockOrigin());
	view->StrokeShape(&shape);
	view->PopState();
}

Rectangle GlyphsHilite::Bounds()
{
	Glyph* firstGlyph = first.GetGlyph();
	Rectangle bounds;
	// A run over several lines is given the block's full width, even when its outline is in two
	// pieces.
	if (OnOneLine())
		bounds = Rectangle(firstGlyph->GetX() - lineSpill - xOutset, firstGlyph->GetY() - lineSpill - yOutset,
		                   LastRight() + lineSpill + xOutset, LastBottom() + lineSpill + yOutset);
	else
		bounds = Rectangle(-(xOutset + lineSpill), firstGlyph->GetY() - (yOutset + lineSpill),
		                   BlockWidth() + xOutset + lineSpill, LastBottom() + yOutset + lineSpill);
	return bounds.OffsetBy(BlockOrigin());
}

bool GlyphsHilite::IsVisible(Rectangle visible)
{
	float blockTop = BlockOrigin().y;
	// The last line's top must not be above the visible area, nor the first line's baseline below
	// it; a line merely cut by an edge may therefore not count.
	return blockTop + (float) last.GetGlyph()->GetY() >= visible.top &&
	       blockTop + (float) (first.GetGlyph()->GetY() + FirstFont()->Ascent()) <= visible.bottom;
}

bool GlyphsHilite::ContainsPoint(BPoint point)
{
	BPoint p = point - BlockOrigin();
	Glyph* firstGlyph = first.GetGlyph();
	if (p.y < (float) firstGlyph->GetY() || p.y > (float) LastBottom())
		return false;
	bool afterStart = p.x >= (float) (firstGlyph->GetX() - xOutset);
	bool beforeEnd = p.x < (float) (LastRight() + xOutset);
	if (OnOneLine())
		return afterStart && beforeEnd;
	// On the first line just the start limits x, on the last line just the end, and between them
	// any x counts. The order of the tests matters, as each relies on the earlier ones having
	// returned.
	if (p.y < (float) (firstGlyph->GetY() + FirstFont()->LineHeight()))
		return afterStart;
	if (p.y <= (float) last.GetGlyph()->GetY())
		return true;
	return beforeEnd;
}

BPoint GlyphsHilite::DragStartPoint(BPoint toward)
{
	BPoint origin = BlockOrigin();
	Glyph* firstGlyph = first.GetGlyph();
	bool oneLine = OnOneLine();
	BPoint start;
	// A target above the run starts the arrow at the middle of the first line's part; any other
	// target, even one beside the run, starts it at the middle of the last line's.
	if (toward.y < (float) firstGlyph->GetY() + origin.y) {
		int rightEnd = oneLine ? LastRight() : BlockWidth();
		start = BPoint((float) ((firstGlyph->GetX() + rightEnd) / 2), (float) firstGlyph->GetY());
	}
	else {
		int leftEnd = oneLine ? firstGlyph->GetX() : 0;
		start = BPoint((float) ((leftEnd + LastRight()) / 2), (float) LastBottom());
	}
	return start + origin;
}

Rectangle GlyphsHilite::TagSpecRect()
{
	float left, bottom;
	// Both branches put the tag at the first glyph's x + 2 and y + 8. On one line that comes from
	// Bounds, as -2 - 2 + 6 and -2 + 10; over several lines Bounds starts at the block's edge, so
	// the glyph is used directly.
	if (OnOneLine()) {
		Rectangle bounds = Bounds();
		left = bounds.left + tagXInset;
		bottom = bounds.top + tagYInset;
	}
	else {
		BPoint origin = BlockOrigin();
		Glyph* firstGlyph = first.GetGlyph();
		left = (float) (firstGlyph->GetX() + 2) + origin.x;
		bottom = (float) (firstGlyph->GetY() - 2 + tagYInset) + origin.y;
	}
	return Rectangle(left, 0.0f, left, bottom);
}
