#include "TagEditor.h"

#include "BetweenGlyphsSelection.h"
#include "GlyphsSelection.h"
#include "TagSelection.h"
#include "app/Shape.h"
#include "app/View.h"
#include "display/BlockDrawContext.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "sources/TagDocumentSource.h"
#include "style/CompositeStylesheet.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// From the label's box to its contents: the pen's width and the outsets.
static constexpr int contentXInset = TagEditor::lineWidth + TagEditor::xOutset;
static constexpr int contentYInset = TagEditor::lineWidth + TagEditor::yOutset;

TagEditor::TagEditor(String tagName, TagSelection* tagSelection, DisplayDirector* windowDirector)
	: DisplayDirector(new TagDocumentSource(tagName)), windowDirector(windowDirector), tagSelection(tagSelection),
	  ownedSource(static_cast<TagDocumentSource*>(GetDocSource()))
{
	Element* root = ownedSource->GetDocument()->DocumentElement();
	stylesheet = std::make_unique<CompositeStylesheet>(root ? string_slice(root->TagName()) : string_slice(""));
	SetupDisplayNodes();
}

TagEditor::~TagEditor()
{
	closing = true;
	// The tree asks for the stylesheet while it goes and shows the source's
	// document: both outlive it.
	DropSelectionsAndHotspots();
	ClearDisplayNodes();
}

// The name

void TagEditor::Select()
{
	Element* root = GetDocSource()->GetDocument()->DocumentElement();
	auto* textNode = dynamic_cast<TextDisplayNode*>(DisplayNodeFor(root ? root->FirstChild() : nullptr, true));
	if (!textNode)
		throw InternalException("TagEditor ctor: Can't get TextDisplayNode to select.");
	if (TagName().empty())
		SetSelection(new BetweenGlyphsSelection(textNode, nullptr, nullptr, false));
	else
		SetSelection(new GlyphsSelection(textNode->FirstSelectableGlyph(), textNode->LastSelectableGlyph()));
}

void TagEditor::Deselect()
{
	SetSelection(nullptr);
}

bool TagEditor::IsSelected()
{
	return GetSelection() != nullptr;
}

String TagEditor::TagName()
{
	Element* root = GetDocSource()->GetDocument()->DocumentElement();
	Node* first = root ? root->FirstChild() : nullptr;
	if (!first || first->NodeType() != NodeType::Text)
		throw InternalException("TagEditor::TagName: Couldn't get tag name.");
	return static_cast<Text*>(first)->Data();
}

void TagEditor::SetTagName(String name)
{
	auto* source = dynamic_cast<TagDocumentSource*>(GetDocSource());
	if (!source)
		throw InternalException("TagEditor::RestoreTagName: docSource isn't a TagDocumentSource!");
	source->SetTagName(name);
}

// Geometry

Rectangle TagEditor::Bounds()
{
	// Only the left edge and the bottom of the owner's rectangle count.
	Rectangle place = tagSelection->TagSpecRect();
	DocumentDisplayNode* root = GetDocDisplayNode();
	int width = root ? root->MaxLineWidth() : 0;
	if (width == 0)
		width = emptyWidth;
	int height = root ? root->Height() : 0;
	float left = place.left;
	float right = left + (float) (width + 2 * lineWidth + 2 * xOutset);
	float bottom = place.bottom;
	float top = bottom - (float) (height + 2 * lineWidth + 2 * yOutset);
	// Never off the right edge of the page.
	float limit = (float) windowDirector->DisplayWidth();
	if (right > limit) {
		left -= right - limit;
		right = limit;
	}
	return Rectangle(left, top, right, bottom);
}

Rectangle TagEditor::DrawnBounds()
{
	Rectangle bounds = Bounds();
	if (Selection* selection = GetSelection()) {
		BPoint origin = ContentOrigin();
		bounds = bounds | selection->Bounds().OffsetByCopy(origin.x, origin.y);
	}
	return bounds;
}

BPoint TagEditor::ContentOrigin()
{
	Rectangle bounds = Bounds();
	return BPoint(bounds.left + (float) contentXInset, bounds.top + (float) contentYInset);
}

int TagEditor::DisplayWidth()
{
	return windowDirector->DisplayWidth() - 10;
}

View* TagEditor::DrawingView()
{
	return windowDirector->DrawingView();
}

View* TagEditor::WindowView()
{
	return windowDirector->WindowView();
}

BPoint TagEditor::DocToView(BPoint point)
{
	BPoint origin = windowDirector->DocToView(ContentOrigin());
	return BPoint(point.x + origin.x, point.y + origin.y);
}

BPoint TagEditor::ViewToDoc(BPoint point)
{
	BPoint origin = windowDirector->DocToView(ContentOrigin());
	return BPoint(point.x - origin.x, point.y - origin.y);
}

Rectangle TagEditor::DocToView(Rectangle rect)
{
	BPoint origin = windowDirector->DocToView(ContentOrigin());
	return rect.OffsetByCopy(origin.x, origin.y);
}

Rectangle TagEditor::ViewToDoc(Rectangle rect)
{
	BPoint origin = windowDirector->DocToView(ContentOrigin());
	return rect.OffsetByCopy(-origin.x, -origin.y);
}

Rectangle TagEditor::DocRect()
{
	return windowDirector->DocToView(Bounds().InsetByCopy((float) contentXInset, (float) contentYInset));
}

Rectangle TagEditor::ViewBounds()
{
	return windowDirector->DocToView(DrawnBounds());
}

EditStylesheet* TagEditor::GetStylesheet()
{
	return stylesheet.get();
}

// Refreshing happens in the window, which draws the label over its page.

void TagEditor::StartRefreshCycle()
{
	windowDirector->StartRefreshCycle();
}

void TagEditor::FinishRefreshCycle()
{
	windowDirector->FinishRefreshCycle();
}

void TagEditor::RefreshViewRect(Rectangle rect)
{
	if (!closing)
		windowDirector->RefreshViewRect(rect);
}

void TagEditor::RefreshDocAfter(int y)
{
	if (closing)
		return;
	Rectangle area = DocRect();
	area.top += (float) y;
	windowDirector->RefreshViewRect(area);
}

void TagEditor::RefreshAll()
{
	if (!closing)
		windowDirector->RefreshViewRect(ViewBounds());
}

// Drawing

void TagEditor::Draw(Rectangle updateRect)
{
	if (View* view = DrawingView())
		DrawOn(view);
}

void TagEditor::DrawOn(View* view)
{
	Rectangle bounds = Bounds();
	Rectangle r = bounds.InsetByCopy(1, 1);
	int left = (int) r.left;
	int top = (int) r.top;
	int right = (int) r.right;
	int bottom = (int) r.bottom;
	int c = cornerRadius;
	Shape shape;
	shape.MoveTo(left, top + c);
	shape.VerticalCornerTo(left + c, top);
	shape.LineTo(right - c, top);
	shape.HorizontalCornerTo(right, top + c);
	shape.LineTo(right, bottom - c);
	shape.VerticalCornerTo(right - c, bottom);
	shape.LineTo(left + c, bottom);
	shape.HorizontalCornerTo(left, bottom - c);
	shape.LineTo(left, top + c);
	shape.Close();

	view->PushState();
	try {
		BPoint pen = windowDirector->DocToView(BPoint(0, 0));
		view->MovePenTo(pen);
		view->SetDrawingMode(View::alphaMode);
		rgb_color fill = bgndColor;
		fill.alpha = bgndAlpha;
		view->SetHighColor(fill);
		view->FillShape(&shape);
		view->SetPenSize(lineWidth);
		view->SetHighColor(IsSelected() ? selectedColor : Selection::selectionColor);
		view->StrokeShape(&shape);
		view->SetHighColor({0, 0, 0, 255});
		view->SetDrawingMode(View::copyMode);
		if (DocumentDisplayNode* root = GetDocDisplayNode()) {
			BlockDrawContext context(this, view, (int) pen.x + (int) bounds.left + contentXInset,
			                         (int) pen.y + (int) bounds.top + contentYInset, 0, root->Height());
			root->BlockDraw(&context);
		}
		if (Selection* selection = GetSelection())
			selection->Draw(view, DocToView(BPoint(0, 0)));
	}
	catch (...) {
		view->PopState();
		throw;
	}
	view->PopState();
}

// Input: keys come through the owning selection; the label takes no
// pointer events of its own.

void TagEditor::KeyDown(string_slice key)
{
	Selection* selection = GetSelection();
	if (!selection)
		return;
	{
		RefreshCycle cycle(this);
		selection->AcceptKey(key, this);
	}
	ClearDeletedSelections();
}

void TagEditor::MouseMoved()
{
}

void TagEditor::ScreenChanged()
{
}

void TagEditor::DocTypeChanged()
{
}
