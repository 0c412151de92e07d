#include "DisplayDirector.h"

#include "BRegion.h"
#include "Keys.h"
#include "View.h"
#include "display/DefaultValidator.h"
#include "display/DocumentDisplayNode.h"
#include "display/EntityReferenceDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/FindDestinationContext.h"
#include "display/FindHotspotContext.h"
#include "display/FindSelectionContext.h"
#include "display/IncrementalLayout.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/EntityReference.h"
#include "dom/Text.h"
#include "foundation/Error.h"
#include "foundation/InternalException.h"
#include "selection/Destination.h"
#include "selection/Hotspot.h"
#include "selection/PastedXML.h"
#include "selection/Selection.h"
#include "sources/DocumentSource.h"
#include "system/System.h"

#include <climits>
#include <exception>

[[maybe_unused]] static constexpr bool useAssertions = true;

DisplayDirector::DisplayDirector(DocumentSource* source)
	: source(source), validator(std::make_unique<DefaultValidator>(this))
{
}

DisplayDirector::~DisplayDirector()
{
	// What points into the tree goes before the tree.
	DropSelectionsAndHotspots();
}

void DisplayDirector::DropSelectionsAndHotspots()
{
	if (selection)
		deletedSelections.push_back(std::move(selection));
	ClearDeletedSelections();
	destination.reset();
	hotspot.reset();
	retiredHotspots.clear();
}

DisplayDirector::RefreshCycle::RefreshCycle(DisplayDirector* director)
	: director(director), exceptionsAtStart(std::uncaught_exceptions())
{
	director->StartRefreshCycle();
}

DisplayDirector::RefreshCycle::~RefreshCycle() noexcept(false)
{
	// While another exception unwinds the stack a failed redraw must not
	// end the program; otherwise it reaches the caller like any failure.
	if (std::uncaught_exceptions() > exceptionsAtStart) {
		try {
			director->FinishRefreshCycle();
		}
		catch (...) {
		}
	}
	else
		director->FinishRefreshCycle();
}

void DisplayDirector::SetupDisplayNodes()
{
	BuildDisplayTree("Couldn't get the DocumentDisplayNode!");
	source->AttachedToDirector(this);
}

void DisplayDirector::BuildDisplayTree(const char* failure)
{
	Document* document = source->GetDocument();
	DocumentDisplayNode* root = dynamic_cast<DocumentDisplayNode*>(DisplayNodeFor(document, true));
	if (!root)
		throw InternalException(failure);
	if (root != docDisplayNode.get())
		docDisplayNode.reset(root);
	cuttingGlyphsLate = openingLayoutEnd > 0;
	try {
		root->Load(this);
	}
	catch (...) {
		cuttingGlyphsLate = false;
		throw;
	}
	cuttingGlyphsLate = false;
	// Opening the first view only, the text below it reads its fonts and
	// colours as it is laid out.
	if (openingLayoutEnd > 0)
		root->UpdateBlockProperties();
	else
		root->UpdateProperties();
	LayOutDisplayTree(root);
}

void DisplayDirector::LayOutDisplayTree(DocumentDisplayNode* root)
{
	if (openingLayoutEnd <= 0) {
		layoutPending = false;
		root->BlockLayout(false);
		return;
	}
	root->EstimateLayout(root->Width(), root->GetPropertyInPixels("font-size", true));
	layoutPending = true;
	LayOutTo(openingLayoutEnd);
	if (layoutPending)
		LayoutLeftPending();
}

void DisplayDirector::LayOutAgain()
{
	DocumentDisplayNode* root = docDisplayNode.get();
	if (!root)
		return;
	if (openingLayoutEnd <= 0) {
		root->BlockLayout(true);
		return;
	}
	// What a forced layout lays out again, marked, then reached in order.
	root->NeedsLayoutAgain();
	root->EstimateLayout(root->Width(), root->GetPropertyInPixels("font-size", true));
	bool wasPending = layoutPending;
	layoutPending = true;
	if (!wasPending)
		LayoutLeftPending();
}

bool DisplayDirector::LayOutTo(int y)
{
	DocumentDisplayNode* root = docDisplayNode.get();
	if (!layoutPending || !root)
		return false;
	IncrementalLayout layout(y);
	layoutPending = !root->LayOutInOrder(&layout, 0);
	return layout.BlocksLaidOut() > 0;
}

bool DisplayDirector::LayOutSlice(const std::function<bool()>& timeUp)
{
	DocumentDisplayNode* root = docDisplayNode.get();
	if (!layoutPending || !root)
		return false;
	IncrementalLayout layout(INT_MAX, timeUp);
	layoutPending = !root->LayOutInOrder(&layout, 0);
	return layoutPending;
}

void DisplayDirector::LayOutThrough(Selection* laidOut, int margin)
{
	// Each pass lays out down to where the selection stands now, which
	// moves as the blocks above it get their real heights; once the
	// first waiting block starts below it, it stands where it will stay.
	while (layoutPending && laidOut) {
		Rectangle bounds = laidOut->Bounds();
		if ((int) bounds.bottom + margin < LaidOutTo())
			return;
		LayOutTo((int) bounds.bottom + margin);
	}
}

void DisplayDirector::FinishLayout()
{
	LayOutTo(INT_MAX);
}

int DisplayDirector::LaidOutTo()
{
	DocumentDisplayNode* root = docDisplayNode.get();
	if (!root)
		return 0;
	if (!layoutPending)
		return root->Height();
	IncrementalLayout probe(INT_MIN);
	root->LayOutInOrder(&probe, 0);
	return probe.StoppedAt();
}

DisplayNode* DisplayDirector::DisplayNodeFor(Node* node, bool create)
{
	if (!node)
		return nullptr;
	if (DisplayNode* display = dynamic_cast<DisplayNode*>(node->GetChangeClient()))
		return display;
	if (!create)
		return nullptr;
	switch (node->NodeType()) {
		case NodeType::Element:
			return new ElementDisplayNode(static_cast<Element*>(node));
		case NodeType::Text:
		case NodeType::CDATASection:
			return new TextDisplayNode(static_cast<Text*>(node));
		case NodeType::Document:
			return new DocumentDisplayNode(static_cast<Document*>(node), this);
		case NodeType::EntityReference:
			return EntityReferenceDisplayNode::For(static_cast<EntityReference*>(node));
		default:
			return nullptr;
	}
}

int DisplayDirector::GetDocumentHeight() const
{
	return docDisplayNode ? docDisplayNode->Height() : 0;
}

void DisplayDirector::ClearDisplayNodes()
{
	edits++;
	// A rebuild can start inside the selection's own key handling: the
	// selection is parked, not destroyed.
	if (selection)
		deletedSelections.push_back(std::move(selection));
	destination.reset();
	RetireHotspot(false);
	docDisplayNode.reset();
	layoutPending = false;
}

// Selection, destination, hotspot

void DisplayDirector::SetSelection(Selection* newSelection)
{
	// Taking the current one again would park it and keep it at once.
	if (useAssertions && newSelection && newSelection == selection.get())
		throw InternalException("DisplayDirector::SetSelection: The selection is already current.");
	std::unique_ptr<Selection> taken(newSelection);
	// Another selection: a move asked for later is not about it.
	draggedOut = nullptr;
	RefreshCycle cycle(this);
	if (selection) {
		RefreshDocRect(selection->Bounds());
		DeleteSelection(selection.release());
	}
	selection = std::move(taken);
	if (selection)
		RefreshDocRect(selection->Bounds());
	StateChanged();
}

void DisplayDirector::DeleteSelection(Selection* deleted)
{
	if (useAssertions && deleted && deleted == selection.get())
		throw InternalException("DisplayDirector::DeleteSelection: The selection is still current.");
	if (deleted)
		deletedSelections.emplace_back(deleted);
}

void DisplayDirector::ClearDeletedSelections()
{
	// A destructor that parks yet another selection adds to the list while
	// it is emptied.
	while (!deletedSelections.empty()) {
		SelectionList clearing;
		clearing.swap(deletedSelections);
	}
}

void DisplayDirector::RefreshSelection()
{
	if (selection)
		RefreshDocRect(selection->Bounds());
}

void DisplayDirector::SetDestination(Destination* newDestination)
{
	if (useAssertions && newDestination && newDestination == destination.get())
		throw InternalException("DisplayDirector::SetDestination: The destination is already current.");
	std::unique_ptr<Destination> taken(newDestination);
	if (destination) {
		RefreshDocRect(destination->ArrowBounds());
		destination.reset();
	}
	destination = std::move(taken);
	if (destination)
		RefreshDocRect(destination->ArrowBounds());
}

bool DisplayDirector::UpdateHotspot(BPoint point)
{
	retiredHotspots.clear();
	BPoint docPoint = ViewToDoc(point);
	if (hotspot && hotspot->ContainsPoint(docPoint))
		return true;
	hotspot.reset();
	if (docDisplayNode) {
		FindHotspotContext context(this, (int) docPoint.x, (int) docPoint.y);
		hotspot.reset(docDisplayNode->BlockFindHotspot(&context));
	}
	return hotspot != nullptr;
}

void DisplayDirector::RetireHotspot(bool refresh)
{
	if (!hotspot)
		return;
	if (refresh)
		RefreshDocRect(hotspot->Bounds());
	retiredHotspots.push_back(std::move(hotspot));
}

// Script properties and functions

String DisplayDirector::GetScriptProperty(String name)
{
	if (name == "doc-source")
		return source->AsString();
	if (name == "app") {
		StyleScriptable* app = System::GetApplication();
		return app ? app->AsString() : String();
	}
	return StyleScriptable::GetScriptProperty(name);
}

String DisplayDirector::FunctionCall(String function, String args, StyleScriptable* context)
{
	if (function == "actionAllowed")
		return ActionAllowed(EvalInCaller(args, context), context);
	if (function == "Undo")
		Undo();
	else if (function == "Redo")
		Redo();
	else if (function == "Save")
		Save();
	else if (function == "Copy")
		CopyToClipboard();
	else if (function == "Cut")
		Cut();
	else if (function == "Paste")
		Paste();
	else
		return StyleScriptable::FunctionCall(function, args, context);
	return String();
}

String DisplayDirector::EvalInCaller(String args, StyleScriptable* caller)
{
	// Without a caller the text is taken as it stands: evaluated here it
	// would perform the very action it asks about ("Undo()").
	return (caller ? caller->Eval(args) : args).trim();
}

String DisplayDirector::ActionAllowed(String action, StyleScriptable* caller)
{
	static constexpr const char* sourcePrefix = "doc-source.";
	bool allowed = false;
	if (action == "Save()")
		allowed = IsDirty();
	else if (action == "Undo()")
		allowed = CanUndo();
	else if (action == "Redo()")
		allowed = CanRedo();
	else if (action == "Copy()" || action == "Cut()")
		allowed = selection && selection->CanCopy();
	else if (action == "Paste()")
		allowed = selection && selection->CanPaste() &&
		          (!System::GetClipboardXML().empty() || !System::GetClipboardText().empty());
	else if (action.startsWith(sourcePrefix)) {
		unsigned int prefixLength = string_slice(sourcePrefix).length();
		String rest = action.substr(prefixLength, action.length() - prefixLength);
		return source->FunctionCall("actionAllowed", rest, caller);
	}
	return allowed ? String("true") : String();
}

// Actions

void DisplayDirector::DoAction(Action* action)
{
	// The hotspot points into the tree that the action is about to change.
	RetireHotspot(true);
	edits++;
	history.DoAction(action, this);
	StateChanged();
	ScrollToSelection();
}

void DisplayDirector::Undo()
{
	{
		RefreshCycle cycle(this);
		RetireHotspot(true);
		edits++;
		history.Undo(this);
		StateChanged();
	}
	ClearDeletedSelections();
	ScrollToSelection();
}

void DisplayDirector::Redo()
{
	{
		RefreshCycle cycle(this);
		RetireHotspot(true);
		edits++;
		history.Redo(this);
		StateChanged();
	}
	ClearDeletedSelections();
	ScrollToSelection();
}

void DisplayDirector::Save()
{
	// A refused or called-off save leaves the document unsaved, and dirty,
	// until a save writes it.
	if (source->Save())
		history.MarkSaved();
	StateChanged();
}

void DisplayDirector::SaveAs(const std::string& path)
{
	if (source->SaveAs(path))
		history.MarkSaved();
	else
		Error::ShowError("This document can't be saved under another name.");
	StateChanged();
}

// Clipboard

void DisplayDirector::CopyToClipboard()
{
	// A selection with nothing to copy (a caret) leaves the clipboard as
	// it was rather than emptying it.
	if (!selection || !selection->CanCopy())
		return;
	// Other programs paste the text as shown; this one reads the XML back.
	System::CopyToClipboard(selection->GetXMLCopy(), selection->GetTextCopy());
	// Paste may be allowed now.
	StateChanged();
}

void DisplayDirector::Cut()
{
	if (!selection || !selection->CanCopy())
		return;
	CopyToClipboard();
	{
		RefreshCycle cycle(this);
		static constexpr char backspace[] = {Keys::backspaceByte, 0};
		selection->AcceptKey(string_slice(backspace, 1), this);
	}
	ClearDeletedSelections();
}

void DisplayDirector::Paste()
{
	if (!selection || !selection->CanPaste())
		return;
	RefreshCycle cycle(this);
	// XML, from this program or another, keeps its elements where they fit.
	String xml = System::GetClipboardXML();
	String text = System::GetClipboardText();
	if (!xml.empty())
		selection->PasteXML(PastedXML(xml, text), this);
	else if (!text.empty())
		selection->Paste(text, this);
}

// Mouse

void DisplayDirector::MouseDown(int x, int y)
{
	// Nothing of a forgotten hotspot can be running now.
	retiredHotspots.clear();
	BPoint point((float) x, (float) y);
	BPoint docPoint = ViewToDoc(point);
	if (hotspot && hotspot->ContainsPoint(docPoint)) {
		hotspot->Clicked(this);
		return;
	}
	View* view = WindowView();
	if (!view)
		return;
	if (view->CurModifiers() & Keys::shiftModifier) {
		ExtendSelection();
		return;
	}
	if (selection && selection->ContainsPoint(docPoint)) {
		if (view->CurClicks() < 2)
			DragSelection(point);
		else {
			{
				RefreshCycle cycle(this);
				selection->Promote(this);
			}
			ExtendSelection();
		}
		return;
	}
	if (DocRect().Contains(point))
		FindSelection();
	else
		SetSelection(nullptr);
}

namespace {

// Where no pointer can be: the first pass of a loop always differs.
constexpr BPoint nowhere(-1000000, -1000000);

}  // namespace

void DisplayDirector::FindSelection()
{
	View* view = WindowView();
	if (!view)
		return;
	BPoint lastPoint = nowhere;
	bool scrollContinues = false;
	do {
		BPoint point = view->GetMousePoint();
		bool autoscrolling = Autoscroll(point);
		if (point == lastPoint && !autoscrolling && !scrollContinues) {
			view->MouseTrackingPause();
			continue;
		}
		{
			RefreshCycle cycle(this);
			BPoint docPoint = ViewToDoc(point);
			FindSelectionContext context((int) docPoint.x, (int) docPoint.y);
			SetSelection(docDisplayNode ? docDisplayNode->BlockFindSelection(&context) : nullptr);
			scrollContinues = DoScrollStep();
		}
		ClearDeletedSelections();
		lastPoint = point;
	} while (view->GetMouseButtons() != 0);
}

void DisplayDirector::ExtendSelection()
{
	View* view = WindowView();
	if (!view || !selection)
		return;
	Selection* anchor = selection.get();
	// Holds the anchor while another selection is current.
	std::unique_ptr<Selection> heldAnchor;
	BPoint lastPoint = nowhere;
	bool scrollContinues = false;
	do {
		BPoint point = view->GetMousePoint();
		Autoscroll(point);
		BPoint docPoint = ViewToDoc(point);
		if (docPoint == lastPoint && !scrollContinues) {
			view->MouseTrackingPause();
			continue;
		}
		Selection* extended = anchor->ExtendTo(docPoint);
		if (extended != selection.get()) {
			RefreshCycle cycle(this);
			RefreshSelection();
			if (selection.get() == anchor)
				heldAnchor = std::move(selection);
			else
				selection.reset();
			if (extended == anchor)
				selection = std::move(heldAnchor);
			else
				selection.reset(extended);
			scrollContinues = DoScrollStep();
			RefreshSelection();
		}
		lastPoint = docPoint;
	} while (view->GetMouseButtons() != 0);
	// heldAnchor, when set, is the anchor that is no longer current.
}

void DisplayDirector::DragSelection(BPoint start)
{
	View* view = WindowView();
	if (!view || !selection)
		return;
	try {
		TrackDrag(view, start);
	}
	catch (...) {
		// The arrow points at the dragged selection: it must not outlive
		// the drag.
		SetDestination(nullptr);
		throw;
	}
}

void DisplayDirector::TrackDrag(View* view, BPoint start)
{
	BPoint lastPoint = ViewToDoc(start);
	bool scrolling = false;
	bool copy = false;
	do {
		BPoint point = view->GetMousePoint();
		// Read as the drag goes: Ctrl may come or go before the drop.
		copy = (view->PointerModifiers() & Keys::optionModifier) != 0;
		// Out of the window, another program may take it.
		if (!view->Bounds().Contains(point) && DragOut(view, point))
			return;
		if (Autoscroll(point))
			scrolling = true;
		BPoint docPoint = ViewToDoc(point);
		if (docPoint == lastPoint && !scrolling) {
			view->MouseTrackingPause();
			continue;
		}
		Destination* candidate = nullptr;
		if (!selection->ContainsPoint(docPoint) && docDisplayNode) {
			FindDestinationContext context(selection.get(), (int) docPoint.x, (int) docPoint.y);
			candidate = docDisplayNode->BlockFindDestination(&context);
		}
		if (candidate != destination.get()) {
			RefreshCycle cycle(this);
			SetDestination(candidate);
			scrolling = DoScrollStep();
		}
		else
			scrolling = DoScrollStep();
		lastPoint = docPoint;
	} while (view->GetMouseButtons() != 0);
	// What is held at the moment of the drop decides.
	copy = (view->PointerModifiers() & Keys::optionModifier) != 0;

	if (!destination)
		return;
	RefreshCycle cycle(this);
	Action* action = copy ? destination->GetCopyAction() : destination->GetMoveAction();
	// The arrow goes before the action changes the tree it points into.
	SetDestination(nullptr);
	if (action)
		DoAction(action);
}

bool DisplayDirector::DragOut(View* view, BPoint point)
{
	if (!selection->CanCopy())
		return false;
	String text = selection->GetTextCopy();
	String xml = selection->GetXMLCopy();
	if (!view->DragOut(point, std::string(text.data(), text.length()), std::string(xml.data(), xml.length())))
		return false;
	draggedOut = selection.get();
	draggedOutAt = edits;
	RefreshCycle cycle(this);
	SetDestination(nullptr);
	return true;
}

void DisplayDirector::DragMovedOut()
{
	// Only the selection dragged, in the document as it was then.
	if (!selection || selection.get() != draggedOut || edits != draggedOutAt)
		return;
	draggedOut = nullptr;
	{
		RefreshCycle cycle(this);
		static constexpr char backspace[] = {Keys::backspaceByte, 0};
		selection->AcceptKey(string_slice(backspace, 1), this);
	}
	ClearDeletedSelections();
}

// Refreshing

void DisplayDirector::StartRefreshCycle()
{
	refreshDepth++;
	if (!pendingRegion)
		pendingRegion = std::make_unique<BRegion>();
}

void DisplayDirector::FinishRefreshCycle()
{
	if (useAssertions && refreshDepth <= 0)
		throw InternalException("DisplayDirector::FinishRefreshCycle: No refresh cycle is open.");
	if (--refreshDepth > 0 || !pendingRegion)
		return;
	std::unique_ptr<BRegion> collected = std::move(pendingRegion);
	if (!collected->IsEmpty())
		RedrawRefreshed(*collected, true);
}

void DisplayDirector::RefreshViewRect(Rectangle rect)
{
	if (!rect.IsValid())
		return;
	if (pendingRegion)
		pendingRegion->Include(rect);
	else
		RedrawRefreshed(BRegion(rect), false);
}

void DisplayDirector::RefreshDocAfter(int y)
{
	Rectangle area = DocRect();
	area.top = DocToView(BPoint(0, (float) y)).y;
	RefreshViewRect(area);
}

void DisplayDirector::RefreshDocMoved(int top, int oldBottom, int newBottom)
{
	RefreshDocAfter(top);
}

void DisplayDirector::RefreshAll()
{
	RefreshViewRect(ViewBounds());
}

void DisplayDirector::RefreshDocRect(Rectangle rect)
{
	RefreshViewRect(DocToView(rect));
}

void DisplayDirector::RedrawRefreshed(const BRegion& area, bool cycleClosed)
{
}

// What a director without a window answers.

void DisplayDirector::Draw(Rectangle updateRect)
{
}

void DisplayDirector::KeyDown(string_slice key)
{
}

void DisplayDirector::MouseMoved()
{
}

void DisplayDirector::ScreenChanged()
{
}

void DisplayDirector::DoDocAction(String action)
{
}

void DisplayDirector::RequestClose()
{
}

bool DisplayDirector::Autoscroll(BPoint point)
{
	return false;
}

void DisplayDirector::ScrollToSelection()
{
}

void DisplayDirector::ScrollNearTop(Rectangle bounds)
{
}

void DisplayDirector::OpenLinkedDocument(const std::string& path, const std::string& fragment, bool hasFragment)
{
}

void DisplayDirector::OpenDocumentWindow(DocumentSource* newSource)
{
	delete newSource;
}

void DisplayDirector::StateChanged()
{
}

bool DisplayDirector::DoScrollStep()
{
	return false;
}

Validator* DisplayDirector::GetValidator()
{
	return validator.get();
}

View* DisplayDirector::WindowView()
{
	return nullptr;
}

bool DisplayDirector::ShowsTagLabels()
{
	return false;
}

BPoint DisplayDirector::ViewToDoc(BPoint point)
{
	return point;
}

BPoint DisplayDirector::DocToView(BPoint point)
{
	return point;
}

Rectangle DisplayDirector::ViewToDoc(Rectangle rect)
{
	return Rectangle(ViewToDoc(rect.LeftTop()), ViewToDoc(rect.RightBottom()));
}

Rectangle DisplayDirector::DocToView(Rectangle rect)
{
	return Rectangle(DocToView(rect.LeftTop()), DocToView(rect.RightBottom()));
}

Rectangle DisplayDirector::DocRect()
{
	return Rectangle(0, 0, DisplayWidth(), GetDocumentHeight());
}

Rectangle DisplayDirector::ViewBounds()
{
	return DocRect();
}
