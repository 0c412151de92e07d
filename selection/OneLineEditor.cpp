/*
 * Runs a small one-line document as a director of its own inside another director's window. The
 * subclass calls SetUp once its source is ready and Close before that source goes. In between,
 * keys go to the current selection, coordinates are shifted by ViewOrigin, and views and refreshes
 * come from the window's director. DrawBox paints the box, the line and the selection, in that
 * order.
 */
#include "OneLineEditor.h"

#include "Selection.h"
#include "app/Shape.h"
#include "app/View.h"
#include "display/BlockDrawContext.h"
#include "display/DocumentDisplayNode.h"
#include "style/CompositeStylesheet.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

OneLineEditor::OneLineEditor(DocumentSource* source, DisplayDirector* windowDirector)
	: DisplayDirector(source), windowDirector(windowDirector)
{
}

OneLineEditor::~OneLineEditor() = default;

void OneLineEditor::SetUp(string_slice stylesheetName)
{
	// The stylesheet comes first: GetStylesheet answers null until it is made, and the display
	// nodes are built with it.
	stylesheet = std::make_unique<CompositeStylesheet>(stylesheetName);
	SetupDisplayNodes();
}

void OneLineEditor::Close()
{
	// Set before anything is taken down, so that refreshes raised on the way no longer reach the
	// window.
	closing = true;
	// The tree asks for the stylesheet while it goes and shows the source's
	// document: both outlive it.
	DropSelectionsAndHotspots();
	ClearDisplayNodes();
}

void OneLineEditor::Deselect()
{
	SetSelection(nullptr);
}

EditStylesheet* OneLineEditor::GetStylesheet()
{
	return stylesheet.get();
}

void OneLineEditor::DocTypeChanged()
{
}

// The window's views and coordinates

View* OneLineEditor::DrawingView()
{
	return windowDirector->DrawingView();
}

View* OneLineEditor::WindowView()
{
	return windowDirector->WindowView();
}

BPoint OneLineEditor::DocToView(BPoint point)
{
	// With the origin at (40, 12), the document point (3, 5) lies at (43, 17) in the view;
	// ViewToDoc subtracts the same origin.
	BPoint origin = ViewOrigin();
	return BPoint(point.x + origin.x, point.y + origin.y);
}

BPoint OneLineEditor::ViewToDoc(BPoint point)
{
	BPoint origin = ViewOrigin();
	return BPoint(point.x - origin.x, point.y - origin.y);
}

Rectangle OneLineEditor::DocToView(Rectangle rect)
{
	BPoint origin = ViewOrigin();
	return rect.OffsetByCopy(origin.x, origin.y);
}

Rectangle OneLineEditor::ViewToDoc(Rectangle rect)
{
	BPoint origin = ViewOrigin();
	return rect.OffsetByCopy(-origin.x, -origin.y);
}

// Refreshing happens in the window, which draws the box over its page.

void OneLineEditor::StartRefreshCycle()
{
	windowDirector->StartRefreshCycle();
}

void OneLineEditor::FinishRefreshCycle()
{
	windowDirector->FinishRefreshCycle();
}

void OneLineEditor::RefreshViewRect(Rectangle rect)
{
	if (!closing)
		windowDirector->RefreshViewRect(rect);
}

void OneLineEditor::RefreshAll()
{
	if (!closing)
		windowDirector->RefreshViewRect(ViewBounds());
}

// Input: keys come from the owner; the box takes no pointer events.

void OneLineEditor::KeyDown(string_slice key)
{
	Selection* selection = GetSelection();
	if (!selection)
		return;
	{
		// The inner braces end the cycle before the deleted selections are cleared.
		RefreshCycle cycle(this);
		RefreshViewRect(ViewBounds());
		selection->AcceptKey(key, this);
	}
	ClearDeletedSelections();
}

// Drawing

void OneLineEditor::Draw(Rectangle updateRect)
{
	if (View* view = DrawingView())
		DrawOn(view);
}

void OneLineEditor::DrawBox(View* view, const BoxLook& look, const std::function<void(DocumentDisplayNode*)>& drawExtra)
{
	// In whole pixels, one inside the bounds.
	Rectangle r = look.bounds.InsetByCopy(1, 1);
	Shape shape;
	Shape::RoundRect(shape, Rectangle((int) r.left, (int) r.top, (int) r.right, (int) r.bottom),
	                 (float) look.cornerRadius);

	view->PushState();
	// An exception while drawing must not leave the window's view with the box's pen and colours,
	// so the state is popped before it is passed on.
	try {
		view->MovePenTo(look.pen);
		view->SetDrawingMode(View::alphaMode);
		view->SetHighColor(look.fill);
		view->FillShape(&shape);
		view->SetPenSize(look.lineWidth);
		view->SetHighColor(look.outline);
		view->StrokeShape(&shape);
		// The text needs opaque black and copy mode again after the fill and outline were blended
		// in.
		view->SetHighColor({0, 0, 0, 255});
		view->SetDrawingMode(View::copyMode);
		if (DocumentDisplayNode* root = GetDocDisplayNode()) {
			BlockDrawContext context(this, view, look.contentX, look.contentY, 0, root->Height());
			root->BlockDraw(&context);
			if (drawExtra)
				drawExtra(root);
		}
		// Drawn last so that it lies over the text; its origin is the document's (0, 0) in view
		// coordinates.
		if (Selection* selection = GetSelection())
			selection->Draw(view, DocToView(BPoint(0, 0)));
	}
	catch (...) {
		view->PopState();
		throw;
	}
	view->PopState();
}
