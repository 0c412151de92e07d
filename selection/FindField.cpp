#include "FindField.h"

#include "BetweenGlyphsSelection.h"
#include "GlyphsSelection.h"
#include "app/Font.h"
#include "app/Shape.h"
#include "app/View.h"
#include "display/BlockDrawContext.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "sources/FindDocumentSource.h"
#include "style/CompositeStylesheet.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

// From the box to its contents: the pen's width and a little air.
static constexpr int contentInset = FindField::lineWidth + FindField::inset;

FindField::FindField(DisplayDirector* window, BPoint topLeft)
	: DisplayDirector(new FindDocumentSource()), window(window), topLeft(topLeft),
	  ownedSource(static_cast<FindDocumentSource*>(GetDocSource()))
{
	stylesheet = std::make_unique<CompositeStylesheet>("find-field");
	SetupDisplayNodes();
}

FindField::~FindField()
{
	closing = true;
	DropSelectionsAndHotspots();
	ClearDisplayNodes();
}

// The text

static TextDisplayNode* TextNodeOf(FindField* field, FindDocumentSource* source)
{
	auto* node = dynamic_cast<TextDisplayNode*>(field->DisplayNodeFor(source->GetText(), true));
	if (!node)
		throw InternalException("FindField::SelectAll: Can't get the TextDisplayNode to select.");
	return node;
}

void FindField::SelectAll()
{
	TextDisplayNode* node = TextNodeOf(this, ownedSource.get());
	GlyphRef first = node->FirstSelectableGlyph();
	GlyphRef last = node->LastSelectableGlyph();
	if (first.IsValid() && last.IsValid())
		SetSelection(new GlyphsSelection(first, last));
	else
		SetSelection(new BetweenGlyphsSelection(node, nullptr, nullptr, false));
}

void FindField::PlaceCaretAtEnd()
{
	TextDisplayNode* node = TextNodeOf(this, ownedSource.get());
	Selection* caret = node->EndSelection();
	if (!caret)
		caret = new BetweenGlyphsSelection(node, nullptr, nullptr, false);
	SetSelection(caret);
}

void FindField::Deselect()
{
	SetSelection(nullptr);
}

std::string FindField::Typed() const
{
	String data = ownedSource->GetText()->Data();
	return std::string(data.data(), data.length());
}

void FindField::SetTyped(const std::string& text)
{
	RefreshCycle cycle(this);
	RefreshViewRect(DrawnBounds());
	SetSelection(nullptr);
	String data{string_slice(text.data(), text.data() + text.size())};
	data.detach();
	ownedSource->GetText()->SetData(data);
	RefreshViewRect(DrawnBounds());
}

void FindField::SetNote(std::string text, bool miss)
{
	RefreshCycle cycle(this);
	RefreshViewRect(DrawnBounds());
	note = std::move(text);
	missed = miss;
	RefreshViewRect(DrawnBounds());
}

// Geometry, in the window's view coordinates

Rectangle FindField::Bounds()
{
	DocumentDisplayNode* root = GetDocDisplayNode();
	int width = std::max(root ? root->MaxLineWidth() : 0, minWidth);
	int height = root ? root->Height() : 0;
	return Rectangle(topLeft.x, topLeft.y, topLeft.x + (float) (width + 2 * contentInset),
	                 topLeft.y + (float) (height + 2 * contentInset));
}

Rectangle FindField::DrawnBounds()
{
	Rectangle bounds = Bounds();
	if (Selection* selection = GetSelection())
		bounds = bounds | DocToView(selection->Bounds());
	if (!note.empty()) {
		if (DocumentDisplayNode* root = GetDocDisplayNode(); root && root->CurFont()) {
			Font* font = root->CurFont();
			Rectangle noteRect(bounds.right + noteGap, bounds.top,
			                   bounds.right + noteGap +
			                       (float) font->WidthOf(string_slice(note.data(), note.data() + note.size())) + 2,
			                   bounds.bottom);
			bounds = bounds | noteRect;
		}
	}
	return bounds;
}

BPoint FindField::ContentOrigin()
{
	return BPoint(topLeft.x + (float) contentInset, topLeft.y + (float) contentInset);
}

int FindField::DisplayWidth()
{
	// One line: what is typed never wraps, however long.
	return 100000;
}

View* FindField::DrawingView()
{
	return window->DrawingView();
}

View* FindField::WindowView()
{
	return window->WindowView();
}

BPoint FindField::DocToView(BPoint point)
{
	BPoint origin = ContentOrigin();
	return BPoint(point.x + origin.x, point.y + origin.y);
}

BPoint FindField::ViewToDoc(BPoint point)
{
	BPoint origin = ContentOrigin();
	return BPoint(point.x - origin.x, point.y - origin.y);
}

Rectangle FindField::DocToView(Rectangle rect)
{
	BPoint origin = ContentOrigin();
	return rect.OffsetByCopy(origin.x, origin.y);
}

Rectangle FindField::ViewToDoc(Rectangle rect)
{
	BPoint origin = ContentOrigin();
	return rect.OffsetByCopy(-origin.x, -origin.y);
}

Rectangle FindField::DocRect()
{
	return Bounds().InsetByCopy((float) contentInset, (float) contentInset);
}

Rectangle FindField::ViewBounds()
{
	return DrawnBounds();
}

EditStylesheet* FindField::GetStylesheet()
{
	return stylesheet.get();
}

// Refreshing happens in the window, which draws the field over its page.

void FindField::StartRefreshCycle()
{
	window->StartRefreshCycle();
}

void FindField::FinishRefreshCycle()
{
	window->FinishRefreshCycle();
}

void FindField::RefreshViewRect(Rectangle rect)
{
	if (!closing)
		window->RefreshViewRect(rect);
}

void FindField::RefreshDocAfter(int y)
{
	if (closing)
		return;
	// The box grows and shrinks with the text: all of it is drawn again.
	window->RefreshViewRect(DrawnBounds());
}

void FindField::RefreshAll()
{
	if (!closing)
		window->RefreshViewRect(DrawnBounds());
}

// Drawing

void FindField::Draw(Rectangle updateRect)
{
	if (View* view = DrawingView())
		DrawOn(view);
}

void FindField::DrawOn(View* view)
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
		view->MovePenTo(0, 0);
		view->SetDrawingMode(View::alphaMode);
		view->SetHighColor(missed ? missColor : bgndColor);
		view->FillShape(&shape);
		view->SetPenSize(lineWidth);
		view->SetHighColor(Selection::selectionColor);
		view->StrokeShape(&shape);
		view->SetHighColor({0, 0, 0, 255});
		view->SetDrawingMode(View::copyMode);
		BPoint origin = ContentOrigin();
		if (DocumentDisplayNode* root = GetDocDisplayNode()) {
			BlockDrawContext context(this, view, (int) origin.x, (int) origin.y, 0, root->Height());
			root->BlockDraw(&context);
			if (Font* font = root->CurFont(); font && !note.empty()) {
				view->SetFont(font);
				view->SetHighColor(noteColor);
				view->MovePenTo((int) bounds.right + noteGap, (int) origin.y + font->Ascent());
				view->DrawString(string_slice(note.data(), note.data() + note.size()));
			}
		}
		if (Selection* selection = GetSelection())
			selection->Draw(view, origin);
	}
	catch (...) {
		view->PopState();
		throw;
	}
	view->PopState();
}

void FindField::KeyDown(string_slice key)
{
	Selection* selection = GetSelection();
	if (!selection)
		return;
	{
		RefreshCycle cycle(this);
		// The box before the key: a shorter text leaves a narrower box.
		RefreshViewRect(DrawnBounds());
		selection->AcceptKey(key, this);
	}
	ClearDeletedSelections();
}
