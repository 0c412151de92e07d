/*
 * Lays out, fills and draws a one-line editor whose text lives in a document source of its own.
 * The box is not stored but worked out from the display node's current size, so SetTyped and
 * SetNote refresh DrawnBounds both before and after they change something. Bounds, ContentOrigin
 * and DocRect share contentInset, and must keep doing so for the text to sit inside its box.
 */
#include "FindField.h"

#include "BetweenGlyphsSelection.h"
#include "GlyphsSelection.h"
#include "app/Font.h"
#include "app/View.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "sources/FindDocumentSource.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

// From the box to its contents: the pen's width and a little air.
static constexpr int contentInset = FindField::lineWidth + FindField::inset;

// The base class is initialised before the members, so ownedSource can read back from it the very
// source that was created for it.
FindField::FindField(DisplayDirector* window, BPoint topLeft)
	: OneLineEditor(new FindDocumentSource(), window), topLeft(topLeft),
	  ownedSource(static_cast<FindDocumentSource*>(GetDocSource()))
{
	SetUp("find-field");
}

FindField::~FindField()
{
	// The body runs before the members are destroyed, so ownedSource is still alive while the
	// editor closes.
	Close();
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
	// An empty field has no selectable glyph, so it gets a caret without neighbours instead of a
	// range.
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

std::string FindField::Typed() const
{
	String data = ownedSource->GetText()->Data();
	return std::string(data.data(), data.length());
}

void FindField::SetTyped(const std::string& text)
{
	RefreshCycle cycle(this);
	// The old area is refreshed while the old text and caret can still be measured. The selection
	// is dropped before SetData because it may refer to glyphs of the text being replaced.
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
	// A long note that gives way to a short one leaves pixels outside the new bounds, hence a
	// refresh on either side of the change.
	RefreshViewRect(DrawnBounds());
	note = std::move(text);
	missed = miss;
	RefreshViewRect(DrawnBounds());
}

// Geometry, in the window's view coordinates

Rectangle FindField::Bounds()
{
	DocumentDisplayNode* root = GetDocDisplayNode();
	// Text 200 wide gives a box 200 + 2 * 8 = 216 wide. Without a display node the box is 160 + 16
	// = 176 wide and 16 high.
	int width = std::max(root ? root->MaxLineWidth() : 0, minWidth);
	int height = root ? root->Height() : 0;
	return Rectangle(topLeft.x, topLeft.y, topLeft.x + (float) (width + 2 * contentInset),
	                 topLeft.y + (float) (height + 2 * contentInset));
}

Rectangle FindField::DrawnBounds()
{
	Rectangle bounds = Bounds();
	// The selection answers in document coordinates, so it is converted before it is joined to the
	// box.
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

BPoint FindField::ViewOrigin()
{
	// The field works in the window's view coordinates.
	return ContentOrigin();
}

Rectangle FindField::DocRect()
{
	return Bounds().InsetByCopy((float) contentInset, (float) contentInset);
}

Rectangle FindField::ViewBounds()
{
	return DrawnBounds();
}

void FindField::RefreshDocAfter(int y)
{
	// A closing field sends no more refreshes to the window's director.
	if (IsClosing())
		return;
	// The box grows and shrinks with the text: all of it is drawn again.
	windowDirector->RefreshViewRect(DrawnBounds());
}

// Drawing

void FindField::DrawOn(View* view)
{
	Rectangle bounds = Bounds();
	BPoint origin = ContentOrigin();
	DrawBox(view,
	        {BPoint(0, 0), bounds, cornerRadius, lineWidth, missed ? missColor : bgndColor, Selection::selectionColor,
	         (int) origin.x, (int) origin.y},
	        [&](DocumentDisplayNode* root) {
				if (Font* font = root->CurFont(); font && !note.empty()) {
					view->SetFont(font);
					view->SetHighColor(noteColor);
					// The baseline lies one ascent below the top of the contents, which puts the
					// note level with the typed line.
					view->MovePenTo((int) bounds.right + noteGap, (int) origin.y + font->Ascent());
					view->DrawString(string_slice(note.data(), note.data() + note.size()));
				}
			});
}
