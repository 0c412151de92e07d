/*
 * Lays out a menu document and shows it as a balloon hanging from a stem point in a window's view.
 * DocRect places the document relative to the stem, and the bounds, coordinate conversions and
 * drawing all follow from it. The view, refreshing and document actions are the window director's;
 * the display nodes, selection and hotspot are handled through the DisplayDirector base. The
 * stylesheet and layout width must be set before the display nodes are made.
 */
#include "MenuDirector.h"

#include "Keys.h"
#include "Shape.h"
#include "View.h"
#include "WindowDirector.h"
#include "display/BlockDrawContext.h"
#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/qstring.h"
#include "selection/Hotspot.h"
#include "selection/Selection.h"
#include "sources/DocumentSource.h"
#include "style/CompositeStylesheet.h"

#include <algorithm>
#include <iterator>

[[maybe_unused]] static constexpr bool useAssertions = true;

MenuDirector::MenuDirector(DocumentSource* source, BPoint stem, WindowDirector* windowDirector)
	: DisplayDirector(source), stem(stem), windowDirector(windowDirector), ownedSource(source)
{
	Element* root = source->GetDocument()->DocumentElement();
	stylesheet = std::make_unique<CompositeStylesheet>(root ? string_slice(root->TagName()) : string_slice(""));
	// The first layout gets nearly the window's width, only to find out how wide the menu's lines
	// are.
	layoutWidth = windowDirector->DisplayWidth() - 30;
	SetupDisplayNodes();
	// Laid out once more at its widest line: the balloon fits the menu.
	DocumentDisplayNode* displayRoot = GetDocDisplayNode();
	layoutWidth = displayRoot->MaxLineWidth();
	displayRoot->BlockLayout(true);
}

MenuDirector::~MenuDirector()
{
	// The tree asks for the stylesheet while it goes and shows the source's
	// document: both outlive it.
	DropSelectionsAndHotspots();
	// Done here and not left to the base class: once its destructor runs, virtual calls no longer
	// reach this class's overrides.
	ClearDisplayNodes();
}

void MenuDirector::UpdateItems()
{
	DocumentDisplayNode* displayRoot = GetDocDisplayNode();
	if (!displayRoot)
		return;
	// The properties come first, since the layout depends on them. The layout width stays the one
	// the constructor settled on, while DocRect takes its width from the lines as they are now.
	displayRoot->UpdateProperties();
	displayRoot->BlockLayout(true);
	// The item under the pointer may have been greyed, or allowed.
	RetireHotspot(false);
	UpdateHotspot(WindowView()->GetMousePoint());
}

// Script properties and functions

String MenuDirector::GetScriptProperty(String name)
{
	if (name == "window-director")
		return windowDirector->AsString();
	return DisplayDirector::GetScriptProperty(name);
}

String MenuDirector::FunctionCall(String function, String args, StyleScriptable* context)
{
	// A menu document is the program's own, so its items' "action"
	// attributes may be run. The stylesheet reaches them only through this
	// function: a document of the same type shown in a window answers
	// nothing here, and its attributes never become commands.
	if (function == "ItemAction") {
		auto* display = dynamic_cast<ElementDisplayNode*>(context);
		// A null context, one that is not an element's display node, and one that belongs to
		// another director all get an empty answer.
		if (!display || display->GetDisplayDirector() != this)
			return String();
		// Asked from inside an item (its shortcut), the item answers.
		for (Node* node = display->GetElement(); node && node->NodeType() == NodeType::Element;
		     node = node->ParentNode()) {
			auto* element = static_cast<Element*>(node);
			String tag = element->TagName();
			// The nearest enclosing item decides, even if it has no action; items further out are
			// not asked.
			if (tag == "menu-item" || tag == "long-menu-item")
				return element->GetAttribute("action");
		}
		return String();
	}
	return DisplayDirector::FunctionCall(function, args, context);
}

// Geometry

Rectangle MenuDirector::DocRect()
{
	float top = stem.y + (float) (stemHeight + 8 + borderWidth + vMargin);
	// The right edge is tied to the stem and the left one follows from the width, so a wider menu
	// grows to the left.
	float right = stem.x - (float) (borderWidth + hMargin);
	DocumentDisplayNode* root = GetDocDisplayNode();
	float width = root ? (float) root->MaxLineWidth() : 0;
	return Rectangle(right - width, top, right, top + (float) GetDocumentHeight());
}

Rectangle MenuDirector::Bounds()
{
	// Negative insets enlarge the rectangle: a document at 100, 50 to 200, 150 gets bounds of 85,
	// 31 to 215, 161, the top having 8 more than the other 11.
	Rectangle bounds = DocRect().InsetByCopy(-15, -11);
	bounds.top -= 8;
	return bounds;
}

Rectangle MenuDirector::ViewBounds()
{
	return Bounds();
}

BPoint MenuDirector::ViewToDoc(BPoint point)
{
	// The origin is worked out anew on each call, because it moves with the menu's width. With the
	// document at 100, 50, the view point 120, 65 is 20, 15 in the document; DocToView is the
	// inverse.
	BPoint origin = DocRect().LeftTop();
	return BPoint(point.x - origin.x, point.y - origin.y);
}

BPoint MenuDirector::DocToView(BPoint point)
{
	BPoint origin = DocRect().LeftTop();
	return BPoint(point.x + origin.x, point.y + origin.y);
}

Rectangle MenuDirector::ViewToDoc(Rectangle rect)
{
	BPoint origin = DocRect().LeftTop();
	return rect.OffsetByCopy(-origin.x, -origin.y);
}

Rectangle MenuDirector::DocToView(Rectangle rect)
{
	BPoint origin = DocRect().LeftTop();
	return rect.OffsetByCopy(origin.x, origin.y);
}

int MenuDirector::DisplayWidth()
{
	return layoutWidth;
}

View* MenuDirector::DrawingView()
{
	return windowDirector->DrawingView();
}

View* MenuDirector::WindowView()
{
	return windowDirector->WindowView();
}

EditStylesheet* MenuDirector::GetStylesheet()
{
	return stylesheet.get();
}

// Refreshing happens in the window, which draws the menu over its page.

void MenuDirector::StartRefreshCycle()
{
	windowDirector->StartRefreshCycle();
}

void MenuDirector::FinishRefreshCycle()
{
	windowDirector->FinishRefreshCycle();
}

void MenuDirector::RefreshViewRect(Rectangle rect)
{
	windowDirector->RefreshViewRect(rect);
}

void MenuDirector::RefreshDocAfter(int y)
{
	// y counts from the document's top: with the document at 50 in the view, a y of 20 refreshes
	// from 70 down to the document's end.
	Rectangle area = DocRect();
	area.top += (float) y;
	windowDirector->RefreshViewRect(area);
}

void MenuDirector::RefreshAll()
{
	windowDirector->RefreshAll();
}

// Drawing

void MenuDirector::Draw(Rectangle updateRect)
{
	View* view = DrawingView();
	Rectangle contents = DocRect();
	Rectangle balloon = contents.InsetByCopy((float) -(hMargin + 1), (float) -(vMargin + 1));
	// Its right edge one pixel left of the stem, however wide the menu is.
	balloon.OffsetBy(stem.x - 1 - balloon.right, 0);

	int r = cornerRadius;
	int left = (int) balloon.left;
	int top = (int) balloon.top;
	int right = (int) balloon.right;
	int bottom = (int) balloon.bottom;
	int stemX = (int) stem.x - 1;
	int stemY = (int) stem.y;
	// The path starts at the stem's tip, curves into the top edge, and runs along the top, down
	// the left side and along the bottom. The balloon's right edge is in line with the tip, so the
	// last line goes straight up to it and there is no top right corner. Vertical corners follow a
	// stretch going up or down, horizontal ones a stretch going sideways.
	Shape outline;
	outline.MoveTo(stemX, stemY);
	outline.LineTo(right - stemWidth, top - r);
	outline.VerticalCornerTo(right - r, top);
	outline.LineTo(left + r, top);
	outline.HorizontalCornerTo(left, top + r);
	outline.LineTo(left, bottom - r);
	outline.VerticalCornerTo(left + r, bottom);
	outline.LineTo(right - r, bottom);
	outline.HorizontalCornerTo(right, bottom - r);
	outline.LineTo(stemX, stemY);
	outline.Close();

	view->PushState();
	// Shapes are drawn relative to the pen, and the outline is already in view coordinates, so the
	// pen has to be at the origin.
	view->MovePenTo(0, 0);
	view->SetDrawingMode(View::alphaMode);
	view->SetHighColor(bgndColor);
	// The order makes the layers: background, document, selection and hotspot, and the border
	// last, over them all.
	view->FillShape(&outline);

	view->SetDrawingMode(View::copyMode);
	view->SetHighColor({0, 0, 0, 255});
	BPoint origin = contents.LeftTop();
	if (DocumentDisplayNode* root = GetDocDisplayNode()) {
		// The range from 0 to the document's height takes in the whole menu.
		BlockDrawContext context(this, view, (int) origin.x, (int) origin.y, 0, GetDocumentHeight());
		root->BlockDraw(&context);
	}
	if (Selection* selection = GetSelection())
		selection->Draw(view, origin);
	if (Hotspot* hotspot = GetHotspot())
		hotspot->Draw(view, origin);

	// Drawing the text moved the pen.
	view->MovePenTo(0, 0);
	view->SetDrawingMode(View::alphaMode);
	view->SetPenSize(borderWidth);
	view->SetHighColor(borderColor);
	view->StrokeShape(&outline);
	view->PopState();
}

// Input

void MenuDirector::KeyDown(string_slice key)
{
	Selection* selection = GetSelection();
	if (!selection)
		return;
	// Lives until the function returns, so it spans everything the selection does with the key.
	RefreshCycle cycle(this);
	selection->AcceptKey(key, this);
}

void MenuDirector::MouseMoved()
{
	RefreshCycle cycle(this);
	UpdateHotspot(WindowView()->GetMousePoint());
}

void MenuDirector::ScreenChanged()
{
}

void MenuDirector::DocTypeChanged()
{
}

void MenuDirector::DoDocAction(String action)
{
	windowDirector->DoDocAction(action);
}

// Key bindings

String MenuDirector::MakeKeyName(string_slice key, int modifiers)
{
	// Modifiers are added in the fixed order Cmd, Opt, Shift, Ctrl, whatever order they were
	// pressed in. FindKeyActionIn compares whole names, so a menu's "key" attribute must use the
	// same order and spelling: "Cmd-Shift-A" can match, "Shift-Cmd-A" cannot.
	qstring name;
	if (modifiers & Keys::commandModifier)
		name += "Cmd-";
	if (modifiers & Keys::optionModifier)
		name += "Opt-";
	if (modifiers & Keys::shiftModifier)
		name += "Shift-";
	if (modifiers & Keys::controlModifier)
		name += "Ctrl-";

	struct SpecialKeyName {
		string_slice key;
		const char* name;
	};
	const SpecialKeyName specialKeys[] = {
		{Keys::PageUpKey, "PageUp"},
		{Keys::PageDownKey, "PageDown"},
		{Keys::HomeKey, "Home"},
		{Keys::EndKey, "End"},
		{Keys::UpArrowKey, "UpArrow"},
		{Keys::DownArrowKey, "DownArrow"},
		{Keys::LeftArrowKey, "LeftArrow"},
		{Keys::RightArrowKey, "RightArrow"},
		{Keys::EscKey, "Esc"},
		{Keys::DelKey, "Del"},
	};
	// Looked up before the single-byte case, because these keys are one byte long too and would
	// otherwise be added as raw control characters.
	const SpecialKeyName* special = std::find_if(std::begin(specialKeys), std::end(specialKeys),
	                                             [key](const SpecialKeyName& k) { return key == k.key; });
	if (special != std::end(specialKeys))
		name += special->name;
	else if (key.length() == 1) {
		// Small ASCII letters become capitals, so "a" and "A" give the same name and only the
		// modifier bit tells Shift. Any other byte without a name here is added as it is, and
		// longer keys are added whole.
		char c = key.begin()[0];
		if (c == Keys::backspaceByte)
			name += "Backspace";
		else if (c == Keys::returnByte)
			name += "Return";
		else
			name += (c >= 'a' && c <= 'z') ? (char) (c - 'a' + 'A') : c;
	}
	else
		name += key;
	String result{string_slice(name)};
	// name goes when the function returns, so the result must not depend on its characters.
	result.detach();
	return result;
}

String MenuDirector::FindKeyActionIn(String keyName, Element* element)
{
	if (!element)
		return String();
	// Searches depth first in document order. Items are matched but not searched inside; other
	// elements are only containers to look through.
	for (Node* child = element->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() != NodeType::Element)
			continue;
		auto* childElement = static_cast<Element*>(child);
		String tag = childElement->TagName();
		if (tag == "menu-item" || tag == "long-menu-item") {
			// The first match among these children ends the search at this level, even with an
			// empty action. A caller one level up takes an empty result as not found and goes on
			// to the next sibling.
			if (childElement->GetAttribute("key") == keyName)
				return childElement->GetAttribute("action");
		}
		else if (String action = FindKeyActionIn(keyName, childElement); !action.empty())
			return action;
	}
	return String();
}
