/*
 * Outlines a block hotspot and tests points against the same box, so the outline and the area that
 * responds stay together.
 */
#include "BlockElementHotspot.h"

#include "app/Shape.h"
#include "app/View.h"
#include "display/ElementDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Rectangle BlockElementHotspot::Bounds()
{
	// The whole width the block may use, not just what its lines fill.
	int left = elementNode->LeftSpace();
	int top = elementNode->Top();
	Rectangle bounds(left, top, left + elementNode->Width(), top + elementNode->Height());
	// Negative insets grow the box: by 4 + 2 = 6 at the sides and 0 + 2 = 2 above and below.
	return bounds.InsetBy(-(xOutset + lineSpill), -(yOutset + lineSpill));
}

bool BlockElementHotspot::ContainsPoint(BPoint point)
{
	return Bounds().Contains(point);
}

void BlockElementHotspot::Draw(View* view, BPoint origin)
{
	// Fading comes first so that the outline is drawn over the faded document.
	FadeDocument(view, origin);
	view->PushState();
	view->SetPenSize(lineWidth);
	view->SetHighColor(hotspotColor);
	view->SetDrawingMode(View::alphaMode);
	Rectangle r = Bounds().InsetBy(lineSpill, lineSpill);
	Shape shape;
	Shape::RoundRect(shape, r, cornerRadius);
	view->MovePenTo(origin);
	view->StrokeShape(&shape);
	view->PopState();
}
