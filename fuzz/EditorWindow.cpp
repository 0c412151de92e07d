/*
 * Runs a document window without a user by calling the view's mouse and key handlers directly.
 * Each step sets the click count or modifiers it needs, calls the handler, puts them back to their
 * plain values and finishes any scroll, so that nothing carries over into the next step. Mouse
 * steps also load the scripted pointer before the press.
 */
#include "EditorWindow.h"

#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/TarnwickView.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "dom/Document.h"
#include "dom/XMLParser.h"
#include "selection/Selection.h"
#include "sources/DocumentSource.h"
#include "tests/directors/ScriptedPointer.h"

namespace {

// A document held in memory; saving it writes nothing.
class MemorySource : public DocumentSource {
public:
	explicit MemorySource(const std::string& xml)
		: text(xml), document(XMLParser(string_slice(text.data(), (unsigned int) text.size())).Parse())
	{
	}
	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return "fuzz"; }
	bool Save() override { return true; }

private:
	// Must stay declared before document: members are initialized in this order, and the parser
	// reads from text.
	std::string text;
	std::unique_ptr<Document> document;
};

// Far more than any step scrolls by; a scroll that never settles is a fault.
constexpr int scrollStepLimit = 1000;

}  // namespace

EditorWindow::EditorWindow(const std::string& xml, int width, ScriptedPeer*& peer, bool inSlices) : peer(peer)
{
	auto source = std::make_unique<MemorySource>(xml);
	// Both edges are part of the window: 30 to 929 is 900 pixels high, and a width of 640 puts the
	// right edge at 679.
	window = new Window(Rectangle(40.0f, 30.0f, 40.0f + (float) width - 1, 929.0f), "fuzz");
	auto* native = new NativeView(window->Bounds(), "TarnwickView", NativeView::followAllSides,
	                              NativeView::willDraw | NativeView::frameEvents);
	window->AddChild(native);
	view = new TarnwickView(native);
	director = std::make_unique<WindowDirector>(source.release(), view, window, inSlices);
	director->KillControls();
	view->SetDirector(director.get());
}

EditorWindow::~EditorWindow()
{
	// The director was built on the view and window, so it goes before them, and the view lets go
	// of it first. Left to the member's own destruction, it would outlive both.
	view->SetDirector(nullptr);
	director.reset();
	delete view;
	delete window;
}

void EditorWindow::LayOutSlice()
{
	director->LayoutMessageReceived();
}

Document* EditorWindow::GetDocument() const
{
	return director->GetDocSource()->GetDocument();
}

int EditorWindow::Width() const
{
	return view->Width();
}

int EditorWindow::Height() const
{
	return view->Height();
}

void EditorWindow::Click(BPoint point, int clicks, int modifiers)
{
	// The script has to be in place before MouseDown, whose tracking loop reads it. The 0 means
	// that no button is held.
	peer->Play({{BPoint(point.x + 1, point.y), 0}});
	view->SetCurClicks(clicks);
	view->SetCurModifiers(modifiers);
	view->MouseDown((int) point.x, (int) point.y);
	peer->Stop();
	view->SetCurModifiers(0);
	view->SetCurClicks(1);
	FinishScrolling();
}

void EditorWindow::Drag(const std::vector<BPoint>& points, int modifiers)
{
	// For points A, B and C the press is at A, and the script holds B with the button down and C
	// with it up. At least two points are needed, or the script has no release.
	std::vector<ScriptedPeer::Step> steps;
	for (size_t i = 1; i < points.size(); i++)
		steps.push_back({points[i], i + 1 < points.size() ? Keys::primaryButton : 0});
	peer->Play(steps);
	view->SetCurClicks(1);
	view->SetCurModifiers(modifiers);
	view->MouseDown((int) points.front().x, (int) points.front().y);
	peer->Stop();
	view->SetCurModifiers(0);
	FinishScrolling();
}

void EditorWindow::Key(string_slice key, int modifiers)
{
	view->SetCurModifiers(modifiers);
	view->KeyDown(key);
	view->SetCurModifiers(0);
	FinishScrolling();
}

bool EditorWindow::SelectionPoint(BPoint* point) const
{
	// Without a selection the point is left untouched; callers may preset it and ignore the
	// answer.
	Selection* selection = director->GetSelection();
	if (!selection)
		return false;
	Rectangle bounds = director->DocToView(selection->Bounds());
	*point = BPoint((float) (int) ((bounds.left + bounds.right) / 2), (float) (int) ((bounds.top + bounds.bottom) / 2));
	return true;
}

// The scroll a step started ends where it was going before the next step,
// as it would while the user waits; jumping there keeps every run the same
// (the animation's steps depend on how long frames take).
void EditorWindow::FinishScrolling()
{
	for (int steps = 0; director->GetScrollPos() != director->GetScrollTarget(); steps++) {
		if (steps == scrollStepLimit)
			__builtin_trap();
		director->ScrollDocumentTo(director->GetScrollTarget());
		// Taking the position reached as the new target makes the two agree even if the jump ended
		// elsewhere. The loop tests them again in case handling the message changed either.
		director->SetScrollTarget((float) director->GetScrollPos());
		director->ScrollMessageReceived();
	}
}
