/*
 * Keeps a tag name in a small document of its own and draws it as a box over the page. The
 * geometry starts from the rectangle the owning selection gives: Bounds() builds the box,
 * ContentOrigin() steps inside it, and the window's director converts to view coordinates. The box
 * is worked out anew at each call, so it follows the name as it is typed.
 */
#include "TagEditor.h"

#include "BetweenGlyphsSelection.h"
#include "GlyphsSelection.h"
#include "TagSelection.h"
#include "app/View.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "sources/TagDocumentSource.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// From the label's box to its contents: the pen's width and the outsets.
static constexpr int contentXInset = TagEditor::lineWidth + TagEditor::xOutset;
// With the present constants the contents start 5 in from the left edge (3 + 2) and 2 down from
// the top (3 - 1).
static constexpr int contentYInset = TagEditor::lineWidth + TagEditor::yOutset;

TagEditor::TagEditor(String tagName, TagSelection* tagSelection, DisplayDirector* windowDirector)
	: OneLineEditor(new TagDocumentSource(tagName), windowDirector), tagSelection(tagSelection),
	  ownedSource(static_cast<TagDocumentSource*>(GetDocSource()))
{
	Element* root = ownedSource->GetDocument()->DocumentElement();
	SetUp(root ? string_slice(root->TagName()) : string_slice(""));
}

TagEditor::~TagEditor()
{
	// Members are destroyed before the base class, so closing here happens while ownedSource still
	// holds the document.
	Close();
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

String TagEditor::TagName()
{
	Element* root = GetDocSource()->GetDocument()->DocumentElement();
	Node* first = root ? root->FirstChild() : nullptr;
	// Even an empty name needs its Text node as the root's first child; without one this throws.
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
	// For a name 40 wide and 14 high, placed at left 100 and bottom 200, the box is 50 by 18:
	// (100, 182, 150, 200).
	float right = left + (float) (width + 2 * lineWidth + 2 * xOutset);
	float bottom = place.bottom;
	float top = bottom - (float) (height + 2 * lineWidth + 2 * yOutset);
	// Never off the right edge of the page.
	float limit = (float) windowDirector->DisplayWidth();
	if (right > limit) {
		// The whole box moves left and keeps its width: on a page 130 wide, a box from 100 to 150
		// becomes 80 to 130.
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
		// The selection's rectangle is relative to the name's document, so it is shifted to page
		// coordinates before the union.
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
	// The 10 equals what Bounds() adds around the text, 2 * (3 + 2), so a line that fills this
	// width gives a box exactly as wide as the page.
	return windowDirector->DisplayWidth() - 10;
}

BPoint TagEditor::ViewOrigin()
{
	return windowDirector->DocToView(ContentOrigin());
}

Rectangle TagEditor::DocRect()
{
	return windowDirector->DocToView(Bounds().InsetByCopy((float) contentXInset, (float) contentYInset));
}

Rectangle TagEditor::ViewBounds()
{
	return windowDirector->DocToView(DrawnBounds());
}

void TagEditor::RefreshDocAfter(int y)
{
	// DocRect() asks the owning selection for TagSpecRect(), which is pure virtual by the time
	// ~TagSelection deletes this editor, so a refresh during closing must stop here.
	if (IsClosing())
		return;
	Rectangle area = DocRect();
	area.top += (float) y;
	windowDirector->RefreshViewRect(area);
}

// Drawing

void TagEditor::DrawOn(View* view)
{
	Rectangle bounds = Bounds();
	BPoint pen = windowDirector->DocToView(BPoint(0, 0));
	rgb_color fill = bgndColor;
	fill.alpha = bgndAlpha;
	DrawBox(view, {pen, bounds, cornerRadius, lineWidth, fill, IsSelected() ? selectedColor : Selection::selectionColor,
	               (int) pen.x + (int) bounds.left + contentXInset, (int) pen.y + (int) bounds.top + contentYInset});
}

// The label takes no pointer events of its own.

void TagEditor::MouseMoved()
{
}

void TagEditor::ScreenChanged()
{
}
