#include "DisplayDirector.h"

#include "BRegion.h"
#include "display/DefaultValidator.h"
#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/FindHotspotContext.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "selection/Destination.h"
#include "selection/Hotspot.h"
#include "selection/Selection.h"
#include "sources/DocumentSource.h"
#include "system/System.h"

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
	Document* document = source->GetDocument();
	DocumentDisplayNode* root = dynamic_cast<DocumentDisplayNode*>(DisplayNodeFor(document, true));
	if (!root)
		throw InternalException("Couldn't get the DocumentDisplayNode!");
	if (root != docDisplayNode.get())
		docDisplayNode.reset(root);
	root->Load(this);
	root->UpdateProperties();
	root->BlockLayout(false);
	source->AttachedToDirector(this);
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
	// A rebuild can start inside the selection's own key handling: the
	// selection is parked, not destroyed.
	if (selection)
		deletedSelections.push_back(std::move(selection));
	destination.reset();
	RetireHotspot(false);
	docDisplayNode.reset();
}

// Selection, destination, hotspot

void DisplayDirector::SetSelection(Selection* newSelection)
{
	std::unique_ptr<Selection> taken(newSelection);
	RefreshCycle cycle(this);
	if (selection) {
		RefreshDocRect(selection->Bounds());
		DeleteSelection(selection.release());
	}
	selection = std::move(taken);
	if (selection)
		RefreshDocRect(selection->Bounds());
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
	else if (action.startsWith(sourcePrefix)) {
		unsigned int prefixLength = string_slice(sourcePrefix).length();
		String rest = action.substr(prefixLength, action.length() - prefixLength);
		return source->FunctionCall("actionAllowed", rest, caller);
	}
	// "Copy()", "Cut()" and "Paste()" need a selection, and there is none
	// until one is made.
	return allowed ? String("true") : String();
}

// Actions

void DisplayDirector::DoAction(Action* action)
{
	history.DoAction(action, this);
	ScrollToSelection();
}

void DisplayDirector::Undo()
{
	{
		RefreshCycle cycle(this);
		history.Undo(this);
	}
	ScrollToSelection();
}

void DisplayDirector::Redo()
{
	{
		RefreshCycle cycle(this);
		history.Redo(this);
	}
	ScrollToSelection();
}

void DisplayDirector::Save()
{
	source->Save();
	// A new document's first save is refused without a usable title; it
	// stays unsaved, and dirty, until a save writes it.
	if (!source->IsNewDocument())
		history.MarkSaved();
}

// Copying and pasting go through the selection: until the selection kinds
// set one, there is nothing to copy from or paste into.

void DisplayDirector::CopyToClipboard()
{
}

void DisplayDirector::Paste()
{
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
		RedrawRefreshed(collected->Frame(), true);
}

void DisplayDirector::RefreshViewRect(Rectangle rect)
{
	if (!rect.IsValid())
		return;
	if (pendingRegion)
		pendingRegion->Include(rect);
	else
		RedrawRefreshed(rect, false);
}

void DisplayDirector::RefreshDocAfter(int y)
{
	Rectangle area = DocRect();
	area.top = DocToView(BPoint(0, (float) y)).y;
	RefreshViewRect(area);
}

void DisplayDirector::RefreshAll()
{
	RefreshViewRect(ViewBounds());
}

void DisplayDirector::RefreshDocRect(Rectangle rect)
{
	RefreshViewRect(DocToView(rect));
}

void DisplayDirector::RedrawRefreshed(Rectangle area, bool cycleClosed)
{
}

// What a director without a window answers.

void DisplayDirector::Draw(Rectangle updateRect)
{
}

void DisplayDirector::KeyDown(string_slice key)
{
}

void DisplayDirector::MouseDown(int x, int y)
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
