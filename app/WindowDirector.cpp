#include "WindowDirector.h"

#include "BMessage.h"
#include "Bitmap.h"
#include "DocumentPrinter.h"
#include "FrameRateControl.h"
#include "HMarginControl.h"
#include "Keys.h"
#include "MenuControl.h"
#include "MenuDirector.h"
#include "MessageCode.h"
#include "Platform.h"
#include "PrintedCopySource.h"
#include "ScreenFit.h"
#include "ScrollerControl.h"
#include "StatusControl.h"
#include "TarnwickApp.h"
#include "TarnwickWind.h"
#include "VMarginControl.h"
#include "Window.h"
#include "display/BlockDrawContext.h"
#include "display/CompositeDisplayNode.h"
#include "display/DocumentDisplayNode.h"
#include "display/FindSelectionContext.h"
#include "dom/DOMException.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "foundation/Confirmer.h"
#include "foundation/DisplayableException.h"
#include "foundation/Error.h"
#include "foundation/InternalException.h"
#include "foundation/OSException.h"
#include "foundation/qstring.h"
#include "selection/Destination.h"
#include "selection/FindBar.h"
#include "selection/Hotspot.h"
#include "selection/BetweenBlocksSelection.h"
#include "selection/LinkFollower.h"
#include "selection/PointSelection.h"
#include "selection/Selection.h"
#include "sources/DocumentSource.h"
#include "style/CompositeStylesheet.h"
#include "system/Preferences.h"
#include "system/System.h"
#include "Timing.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// A drawing state pushed for the length of a scope.
class PushedState {
public:
	explicit PushedState(View* view) : view(view) { view->PushState(); }
	~PushedState() { view->PopState(); }
	PushedState(const PushedState&) = delete;
	PushedState& operator=(const PushedState&) = delete;

private:
	View* view;
};

// A stored number: any whole number, 0 included; nothing when unset. One
// beyond what an int holds is taken as the nearest that it does.
bool ReadNumber(Element* root, const char* name, int* number)
{
	String value = root->GetAttribute(name);
	if (value.empty())
		return false;
	long long read = std::strtoll(std::string(value.data(), value.length()).c_str(), nullptr, 10);
	*number = (int) std::clamp<long long>(read, INT_MIN, INT_MAX);
	return true;
}

// Shows the failure that ended a click or a key. Besides the failures
// meant for the user, a spoilt data file (a menu, a prototype) raises the
// parser's complaint, and an edit the tree refuses raises the DOM's: left
// to the window's thread, either would end the program.
void ShowEventFailure()
{
	try {
		throw;
	}
	catch (const DisplayableException& error) {
		error.Display();
	}
	catch (const InvalidXMLException& error) {
		error.Display();
	}
	catch (const NotXMLException& error) {
		std::string text = "A file can't be opened: " + error.Reason() + ".";
		Error::ShowError(text.c_str());
	}
	catch (const DOMException& error) {
		qstring text("Couldn't change the document (");
		text += error.Name();
		text += ").";
		Error::ShowError(text.c_str());
	}
}

}  // namespace

WindowDirector::WindowDirector(DocumentSource* source, View* view, Window* window, bool layOutInSlices)
	: DisplayDirector(source), ownedSource(source), view(view), window(window)
{
	ChooseStylesheet();
	// A preference of 0 means none was set; the document's own values win.
	if (int margin = Prefs()->GetInt32Pref("h-margin", 0); margin > 0)
		hMargin = margin;
	if (int margin = Prefs()->GetInt32Pref("v-margin", 0); margin > 0)
		vMargin = margin;
	ReadStoredFrameAndMargins();
	// Made once the window has its frame, so that it fits the view.
	bitmap = std::make_unique<Bitmap>(view->Width(), view->Height(), view->GetColorSpace());
	layoutViewWidth = view->Width();
	scrollerControl = std::make_unique<ScrollerControl>(this);
	statusControl = std::make_unique<StatusControl>(this);
	menuControl = std::make_unique<MenuControl>(this);
	hMarginControl = std::make_unique<HMarginControl>(this);
	vMarginControl = std::make_unique<VMarginControl>(this);
	frameRateControl = std::make_unique<FrameRateControl>(this);
	// The first frame shows the top of the document: the view's height of
	// it is all that must be laid out before it.
	if (layOutInSlices)
		LayOutFirstViewOnly(std::max(1, view->Height()));
	SetupDisplayNodes();
}

void WindowDirector::ReadStoredFrameAndMargins()
{
	Element* root = GetDocSource()->GetDocument()->DocumentElement();
	if (!root)
		return;
	Rectangle frame = window->Frame();
	int number = 0;
	bool stored = false;
	auto read = [&](const char* name) {
		bool found = ReadNumber(root, name, &number);
		stored = stored || found;
		return found;
	};
	if (read("twk:wind-left"))
		frame.left = (float) number;
	if (read("twk:wind-top"))
		frame.top = (float) number;
	if (read("twk:wind-width"))
		frame.right = (float) number + frame.left;
	if (read("twk:wind-height"))
		frame.bottom = (float) number + frame.top;
	// Without a stored frame the window keeps the one it was given: on the
	// desktop a size just asked for is not yet in Frame(), and setting the
	// frame read back would undo it.
	bool fitted = false;
	if (stored) {
		// Whoever made the document chose its frame on other screens.
		Rectangle onScreen =
			ScreenFit::Frame(frame, Platform::Current().MonitorFrames(), (float) TarnwickWind::screenMargin);
		fitted = onScreen != frame;
		frame = onScreen;
		window->MoveTo(frame.left, frame.top);
		window->ResizeTo(frame.Width(), frame.Height());
		framePlacedFromDocument = true;
	}
	ReadNumber(root, "twk:h-margin", &hMargin);
	ReadNumber(root, "twk:v-margin", &vMargin);
	// Margins from the settings or the document leave the text its room.
	int fittedH = ScreenFit::Margin(hMargin, (int) frame.Width());
	int fittedV = ScreenFit::Margin(vMargin, (int) frame.Height());
	fitted = fitted || fittedH != hMargin || fittedV != vMargin;
	hMargin = fittedH;
	vMargin = fittedV;
	if (fitted)
		unconfirmedFrame = frame;
}

void WindowDirector::FrameFittedToScreen(Rectangle frame)
{
	// The document's own frame, when it has one, is what the window shows.
	if (!framePlacedFromDocument)
		unconfirmedFrame = frame;
}

bool WindowDirector::HasStoredPosition(DocumentSource* source)
{
	Element* root = source->GetDocument()->DocumentElement();
	int number = 0;
	return root && (ReadNumber(root, "twk:wind-left", &number) || ReadNumber(root, "twk:wind-top", &number));
}

WindowDirector::~WindowDirector()
{
	// A menu draws into this window and asks it for its state.
	menu.reset();
	findBar.reset();
	hiddenMenus.clear();
	// The tree asks for the stylesheet while it goes, and shows the
	// source's document: both must outlive it. What points into the tree
	// goes first.
	DropSelectionsAndHotspots();
	ClearDisplayNodes();
}

void WindowDirector::KillControls()
{
	scrollerControl.reset();
	statusControl.reset();
	menuControl.reset();
	hMarginControl.reset();
	vMarginControl.reset();
	frameRateControl.reset();
}

void WindowDirector::ChooseStylesheet()
{
	Element* root = GetDocSource()->GetDocument()->DocumentElement();
	if (stylesheet)
		retiredStylesheets.push_back(std::move(stylesheet));
	stylesheet = std::make_unique<CompositeStylesheet>(root ? string_slice(root->TagName()) : string_slice(""));
}

// Geometry

int WindowDirector::DisplayWidth()
{
	// A window made narrower than its margins shows no text, but lays none
	// out at a negative width either.
	return std::max(0, view->Width() - 2 * hMargin);
}

int WindowDirector::LargestHMargin()
{
	return ScreenFit::Margin(INT_MAX, view->Width());
}

int WindowDirector::LargestVMargin()
{
	return ScreenFit::Margin(INT_MAX, view->Height());
}

View* WindowDirector::DrawingView()
{
	return bitmap->GetView();
}

View* WindowDirector::WindowView()
{
	return view;
}

BPoint WindowDirector::ViewToDoc(BPoint point)
{
	return BPoint(point.x - hMargin, point.y - vMargin + scrollPos);
}

BPoint WindowDirector::DocToView(BPoint point)
{
	return BPoint(point.x + hMargin, point.y + vMargin - scrollPos);
}

Rectangle WindowDirector::ViewToDoc(Rectangle rect)
{
	return rect.OffsetByCopy((float) -hMargin, (float) (scrollPos - vMargin));
}

Rectangle WindowDirector::DocToView(Rectangle rect)
{
	return rect.OffsetByCopy((float) hMargin, (float) (vMargin - scrollPos));
}

Rectangle WindowDirector::DocRect()
{
	return ViewBounds().InsetByCopy((float) hMargin, (float) vMargin);
}

Rectangle WindowDirector::ViewBounds()
{
	return view->Bounds();
}

EditStylesheet* WindowDirector::GetStylesheet()
{
	return stylesheet.get();
}

void WindowDirector::SetRootAttribute(const char* name, int value)
{
	// The prefix is declared with every value: a margin may be stored before
	// the window ever moved, and an undeclared prefix spoils the file for
	// namespace-aware readers.
	if (Element* root = GetDocSource()->GetDocument()->DocumentElement()) {
		root->SetAttribute("xmlns:twk", frameNamespace);
		root->SetAttribute(name, String((long) value));
	}
}

void WindowDirector::SetHMargin(int margin)
{
	hMargin = margin;
	LayOutAgain();
	RefreshAll();
	SetRootAttribute("twk:h-margin", margin);
}

void WindowDirector::SetVMargin(int margin)
{
	vMargin = margin;
	RefreshAll();
	SetRootAttribute("twk:v-margin", margin);
}

void WindowDirector::FrameChanged(Rectangle frame)
{
	// The window system confirming the fitted frame is not the user's
	// choice: the document keeps the frame it had.
	bool confirming = unconfirmedFrame && frame == *unconfirmedFrame;
	if (!confirming)
		unconfirmedFrame.reset();
	if (!confirming && GetDocSource()->GetDocument()->DocumentElement()) {
		SetRootAttribute("twk:wind-left", (int) frame.left);
		SetRootAttribute("twk:wind-top", (int) frame.top);
		SetRootAttribute("twk:wind-width", (int) frame.Width());
		SetRootAttribute("twk:wind-height", (int) frame.Height());
		SetRootAttribute("twk:h-margin", hMargin);
		SetRootAttribute("twk:v-margin", vMargin);
	}
	ScreenChanged();
}

// Commands

String WindowDirector::FunctionCall(String function, String args, StyleScriptable* context)
{
	if (function == "actionAllowed") {
		String action = EvalInCaller(args, context);
		if (action == "SavePosition()" || action == "Close()" || action == "SaveAs()" || action == "Print()" ||
		    action == "Find()" || action == "FindNext()" || action == "FindPrevious()" || action == "Replace()" ||
		    SpellingMenu::IsCommand(action))
			return "true";
		static constexpr const char* appPrefix = "app.";
		if (action.startsWith(appPrefix)) {
			// The application answers for its own commands, on the text as
			// it stands.
			StyleScriptable* app = System::GetApplication();
			unsigned int prefixLength = string_slice(appPrefix).length();
			return app ? app->FunctionCall(function, action.substr(prefixLength, action.length() - prefixLength),
			                               nullptr)
			           : String();
		}
		// Already evaluated: the display director takes it as it is.
		return ActionAllowed(action, context);
	}
	if (function == "Close") {
		RequestClose();
		return String();
	}
	if (function == "SaveAs") {
		SaveAsChosen();
		return String();
	}
	if (function == "Print") {
		PrintDocument();
		return String();
	}
	if (function == "Find" || function == "FindNext" || function == "FindPrevious" || function == "Replace") {
		if (!findBar)
			findBar = std::make_unique<FindBar>(this);
		if (function == "Find")
			findBar->Open();
		else if (function == "Replace")
			findBar->OpenReplace();
		else
			findBar->FindAgain(function == "FindNext");
		return String();
	}
	if (spellingMenu.Run(this, function, args))
		return String();
	if (function == "SavePosition") {
		Preferences* prefs = Prefs();
		prefs->SetRectPref("defaultWindFrame", window->Frame());
		prefs->SetInt32Pref("h-margin", hMargin);
		prefs->SetInt32Pref("v-margin", vMargin);
		prefs->Save();
		return String();
	}
	return DisplayDirector::FunctionCall(function, args, context);
}

void WindowDirector::DoDocAction(String action)
{
	HideMenu();
	Eval(action);
}

// The pop-up menu

Rectangle WindowDirector::MenuControlRect()
{
	return MenuControl::RectIn(ViewBounds());
}

void WindowDirector::ShowMenu()
{
	if (menu)
		return;
	std::unique_ptr<DocumentSource> menuSource(GetDocSource()->MakeMenuDocSource());
	if (!menuSource)
		return;
	spellingMenu.AddItems(this, menuSource->GetDocument());
	RefreshCycle cycle(this);
	Rectangle control = MenuControlRect();
	BPoint stem((control.left + control.right) / 2, control.bottom);
	menu = std::make_unique<MenuDirector>(menuSource.release(), stem, this);
	// Made just now: its items are read as they stand.
	menuStale = false;
	RefreshViewRect(menu->Bounds());
}

void WindowDirector::HideMenu()
{
	if (!menu)
		return;
	RefreshCycle cycle(this);
	RefreshViewRect(menu->Bounds());
	hiddenMenus.push_back(std::move(menu));
}

void WindowDirector::DoMenuKey(string_slice key, int modifiers)
{
	std::unique_ptr<DocumentSource> menuSource(GetDocSource()->MakeMenuDocSource());
	if (!menuSource)
		return;
	String action = MenuDirector::FindKeyActionIn(MenuDirector::MakeKeyName(key, modifiers),
	                                              menuSource->GetDocument()->DocumentElement());
	// The text lives in the menu document's bytes, which go with its source.
	action.detach();
	menuSource.reset();
	if (!action.empty())
		DoDocAction(action);
}

void WindowDirector::Save()
{
	RefreshCycle cycle(this);
	try {
		DisplayDirector::Save();
	}
	catch (const OSException& failure) {
		// Said with the document's name, and that nothing of it was lost.
		string_slice name = GetDocSource()->GetWindowTitle();
		std::string text = "\u201c" + std::string(name.begin(), name.length()) +
		                   "\u201d couldn't be saved: " + std::string(failure.Text().c_str()) +
		                   "\n\nThe document is still open, unsaved.";
		Error::ShowError(text.c_str());
	}
	if (statusControl)
		RefreshViewRect(statusControl->GetRect());
	// A new document's first save names it after its file.
	string_slice title = GetDocSource()->GetWindowTitle();
	std::string shown(title.begin(), title.length());
	if (window && window->Title() != shown)
		window->SetTitle(shown);
}

void WindowDirector::SaveAsChosen()
{
	DocumentSource* source = GetDocSource();
	FileChoice choice;
	choice.kind = FileChoice::Save;
	choice.suggestedName = source->SuggestedFileName();
	String path = source->DocumentPath();
	std::string current(path.data(), path.length());
	size_t slash = current.rfind('/');
	if (slash != std::string::npos)
		choice.folder = current.substr(0, slash + 1);
	else {
		String documents = System::DocumentsDirectory();
		choice.folder.assign(documents.data(), documents.length());
	}
	std::vector<std::string> chosen = Platform::Current().ChooseFiles(choice);
	if (chosen.empty())
		return;
	RefreshCycle cycle(this);
	try {
		DisplayDirector::SaveAs(chosen.front());
	}
	catch (const DisplayableException& error) {
		// The file chosen is as it was, and the document still unsaved.
		error.Display();
	}
	if (statusControl)
		RefreshViewRect(statusControl->GetRect());
	string_slice title = source->GetWindowTitle();
	std::string shown(title.begin(), title.length());
	if (window && window->Title() != shown)
		window->SetTitle(shown);
}

void WindowDirector::PrintDocument()
{
	DocumentSource* source = GetDocSource();
	if (!source->GetDocument())
		return;
	string_slice title = source->GetWindowTitle();
	std::string error;
	Platform::PrintOutcome outcome = Platform::PrintOutcome::Cancelled;
	try {
		PrintedCopySource copy(source->GetDocument(), title);
		DocumentPrinter printer(&copy, std::string(title.begin(), title.length()));
		outcome = Platform::Current().Print(printer, &error);
	}
	catch (const InternalException& e) {
		outcome = Platform::PrintOutcome::Failed;
		error = "Couldn't print: " + std::string(e.Description().begin(), e.Description().end());
	}
	if (outcome == Platform::PrintOutcome::Failed)
		Error::ShowError(
			string_slice(("\"" + std::string(title.begin(), title.length()) + "\" wasn't printed. " + error).c_str()));
}

bool WindowDirector::CloseRequested()
{
	if (!IsDirty())
		return true;
	qstring text("\"");
	text += GetDocSource()->GetWindowTitle();
	text += "\" has unsaved changes.  Close it anyway?";
	int answer = Confirmer::Confirm(text.c_str(), "Cancel", "Don\u2019t Save", "Save");
	if (answer == 1)
		return true;
	if (answer != 2)
		return false;
	try {
		Save();
	}
	catch (const DisplayableException& error) {
		error.Display();
		return false;
	}
	// A refused save (a new document without a usable title) must not
	// lose the document with its window.
	return !IsDirty();
}

// Drawing

namespace {

// The region's rectangles, those that touch above and below with the same
// sides made one: the edge of a pass's clip through a line would draw its
// glyphs a little differently from a whole-view frame (cairo draws a
// glyph cut by a clip differently from a whole one).
std::vector<Rectangle> DrawingPasses(const BRegion& update)
{
	std::vector<BRegion::Span> spans = update.Spans();
	std::sort(spans.begin(), spans.end(), [](const BRegion::Span& a, const BRegion::Span& b) {
		return a.left != b.left ? a.left < b.left : a.right != b.right ? a.right < b.right : a.top < b.top;
	});
	std::vector<Rectangle> passes;
	for (size_t i = 0; i < spans.size();) {
		BRegion::Span pass = spans[i];
		for (++i; i < spans.size() && spans[i].left == pass.left && spans[i].right == pass.right &&
		          spans[i].top == pass.bottom + 1;
		     ++i)
			pass.bottom = spans[i].bottom;
		passes.push_back(Rectangle(pass.left, pass.top, pass.right, pass.bottom));
	}
	return passes;
}

}  // namespace

void WindowDirector::Draw(Rectangle update)
{
	DrawRegion(BRegion(update));
}

void WindowDirector::DrawRegion(const BRegion& asked)
{
	// A cycle's frame may come with rows to move first.
	std::optional<MovedRows> moved = std::exchange(rowsToMove, std::nullopt);
	DrawFrame(asked, moved ? &*moved : nullptr);
}

void WindowDirector::DrawFrame(const BRegion& given, const MovedRows* moved)
{
	if (given.IsEmpty() && !moved)
		return;
	BRegion update = given;
	// What shows is laid out before it is drawn; blocks that get their
	// real heights move everything below them, so all of the view is drawn
	// and nothing is moved.
	if (LayoutPending() && LayOutTo((int) ViewToDoc(DocRect()).bottom + inkReach)) {
		update = BRegion(ViewBounds());
		moved = nullptr;
	}
	int64_t start = Timing::SystemTime();
	BPoint origin = DocToView(BPoint(0, 0));
	Rectangle docArea = DocRect();
	BRegion uncovered(docArea);
	uncovered.Exclude(update);
	bool completeFrame = uncovered.IsEmpty();
	Rectangle visible = ViewToDoc(docArea);

	bitmap->Lock();
	View* drawing = bitmap->GetView();
	BRegion clip = update;
	if (moved) {
		// The rows that only moved are moved, as a scroll would; a surface
		// that cannot move pixels draws them.
		Rectangle to = moved->from.OffsetByCopy(0, (float) moved->dy);
		if (!drawing->MoveRect(moved->from, 0, moved->dy))
			update.Include(to);
		clip.Include(to);
	}
	Rectangle frame = clip.Frame();
	// Rectangle by rectangle, each the clip of one pass: cairo blends the
	// antialiased edges inside a rectangular clip just as without one, but
	// not always inside a clip of many rectangles. The rectangles do not
	// overlap, so each pixel sees what a whole-view frame draws there.
	for (Rectangle rect : DrawingPasses(update)) {
		BRegion only(rect);
		PushedState clipped(drawing);
		drawing->ConstrainClippingRegion(&only);
		drawing->ClearRect(rect);
		if (DocumentDisplayNode* root = GetDocDisplayNode())
			DrawDocument(root, drawing, origin, visible, rect);
		DrawSelectionAndHotspot(drawing, origin, visible);
		DrawControls();
		if (findBar)
			findBar->Draw(drawing);
		if (menu)
			menu->Draw(rect);
	}
	// What this frame drew over is gone; where the marks are now, they were
	// drawn, at least in part.
	shownMarks.Exclude(update);
	shownMarks.Include(MarksNowShown(visible));
	lastDrawn = update;
	drawnScrollPos = scrollPos;
	drawing->Sync();
	int64_t drawn = Timing::SystemTime();
	lastDrawTime = drawn - start;

	{
		// Only the update goes to the front buffer, and to the screen.
		PushedState clipped(view);
		view->ConstrainClippingRegion(&clip);
		view->DrawBitmap(bitmap.get(), frame);
	}
	view->Sync();
	bitmap->Unlock();
	int64_t now = Timing::SystemTime();
	lastBlitTime = now - drawn;

	if (lastCompleteFrameStamp != 0 && completeFrame)
		lastScrollFrameTime = now - lastCompleteFrameStamp;
	lastCompleteFrameStamp = stepScheduled ? now : 0;
}

void WindowDirector::DrawDocument(DocumentDisplayNode* root, View* drawing, BPoint origin, Rectangle visible,
                                  Rectangle update)
{
	// Lines cut by the top or bottom edge of the document area are drawn
	// cut there; beside the text the margins stay open to words and list
	// markers that stand out of the lines.
	Rectangle area = DocRect();
	Rectangle bounds = ViewBounds();
	area.left = bounds.left;
	area.right = bounds.right;
	Rectangle rows = area & update;
	if (!rows.IsValid())
		return;
	BRegion region(rows);
	PushedState clipped(drawing);
	drawing->ConstrainClippingRegion(&region);
	// Only the blocks that reach into the update's rows, or nearly.
	int top = std::max((int) visible.top, (int) (update.top - origin.y) - inkReach);
	int bottom = std::min((int) visible.bottom, (int) (update.bottom - origin.y) + inkReach);
	BlockDrawContext context(this, drawing, (int) origin.x, (int) origin.y, top, bottom);
	root->BlockDraw(&context);
}

void WindowDirector::DrawSelectionAndHotspot(View* drawing, BPoint origin, Rectangle visible)
{
	if (Selection* selection = GetSelection(); selection && selection->IsVisible(visible)) {
		bool clip = selection->NeedsClip();
		if (clip) {
			// The margins beside the text may show the selection, and so
			// may the margin above or below it at an end of the document.
			Rectangle area = DocRect();
			Rectangle bounds = ViewBounds();
			area.left = bounds.left;
			area.right = bounds.right;
			if (scrollPos == 0)
				area.top = bounds.top;
			if (scrollPos == LastScrollPos())
				area.bottom = bounds.bottom;
			BRegion region(area);
			drawing->PushState();
			drawing->ConstrainClippingRegion(&region);
		}
		try {
			selection->Draw(drawing, origin);
		}
		catch (...) {
			if (clip)
				drawing->PopState();
			throw;
		}
		if (clip)
			drawing->PopState();
	}
	if (Destination* destination = GetDestination())
		destination->DrawArrow(drawing, origin);
	if (Hotspot* hotspot = GetHotspot())
		hotspot->Draw(drawing, origin);
}

BRegion WindowDirector::MarksNowShown(Rectangle visible)
{
	BRegion marks;
	if (Selection* selection = GetSelection(); selection && selection->IsVisible(visible))
		marks.Include(DocToView(selection->Bounds()));
	if (Destination* destination = GetDestination())
		marks.Include(DocToView(destination->ArrowBounds()));
	if (Hotspot* hotspot = GetHotspot())
		marks.Include(DocToView(hotspot->Bounds()));
	return marks;
}

std::array<Control*, 6> WindowDirector::Controls()
{
	return {scrollerControl.get(), frameRateControl.get(), menuControl.get(),
	        hMarginControl.get(),  vMarginControl.get(),   statusControl.get()};
}

void WindowDirector::DrawControls()
{
	std::array<Control*, 6> controls = Controls();
	for (size_t i = 0; i < controls.size(); ++i) {
		if (controls[i]) {
			controls[i]->Draw(this);
			drawnAlphas[i] = controls[i]->CurAlpha(this);
		}
	}
}

void WindowDirector::DrawLocked(const BRegion& area, const MovedRows* moved)
{
	window->Lock();
	try {
		if (moved)
			rowsToMove = *moved;
		DrawRegion(area);
	}
	catch (...) {
		rowsToMove.reset();
		window->Unlock();
		throw;
	}
	window->Unlock();
}

void WindowDirector::FinishRefreshCycle()
{
	DisplayDirector::FinishRefreshCycle();
	if (!InRefreshCycle())
		pendingMove.reset();
}

void WindowDirector::RefreshDocMoved(int top, int oldBottom, int newBottom)
{
	BRegion* pending = PendingRegion();
	if (!pending) {
		RefreshDocAfter(top);
		return;
	}
	Rectangle bounds = ViewBounds();
	int shift = newBottom - oldBottom;
	if (shift != 0) {
		// What was asked for below the move moves with it (and is drawn
		// where it was asked for too: the tree may not have moved yet).
		float from = DocToView(BPoint(0, (float) oldBottom)).y;
		BRegion below = *pending;
		// (Only what can land in the view.)
		float reach = bounds.bottom + (float) std::max(0, -shift);
		below.IntersectWith(BRegion(Rectangle(bounds.left, from, bounds.right, std::max(from, reach))));
		pending->Include(below.OffsetByCopy(0, (float) shift));
	}
	float changedTop = DocToView(BPoint(0, (float) top)).y;
	float changedBottom = DocToView(BPoint(0, (float) (newBottom - 1))).y;
	if (shift == 0) {
		if (newBottom > top)
			pending->Include(Rectangle(bounds.left, changedTop, bounds.right, changedBottom));
		return;
	}
	// The cycle's close draws the rows that changed, and moves the rest;
	// meanwhile a point of them makes sure it draws at all.
	float middle = std::floor((changedTop + std::max(changedTop, changedBottom)) / 2);
	pending->Include(Rectangle(bounds.left, middle, bounds.left, middle));
	if (!pendingMove) {
		pendingMove = DocMove{top, oldBottom, newBottom};
		return;
	}
	// Two moves in one cycle make one: the rows either changed change, and
	// what lies below both moved by both.
	DocMove& move = *pendingMove;
	int before = move.newBottom - move.oldBottom;
	int unchangedFrom = std::max(move.oldBottom, oldBottom - before);
	move = DocMove{std::min(move.top, top), unchangedFrom, unchangedFrom + before + shift};
}

std::optional<WindowDirector::MovedRows> WindowDirector::PlanMove(const DocMove& move, BRegion* asked,
                                                                  BRegion* changedRows)
{
	Rectangle bounds = ViewBounds();
	BRegion::Span rows = BRegion::SpanOf(DocRect());
	int origin = (int) DocToView(BPoint(0, 0)).y;
	int dy = move.newBottom - move.oldBottom;
	int changedTop = std::max(rows.top, origin + move.top);
	// The rows that show what moved, where the last frame showed it in the
	// document area below the rows that changed. Where the moved rows meet
	// rows drawn afresh, the edge lies between lines, in the row above a
	// line's top: a glyph cut by a clip is drawn a little differently from
	// a whole one, and the tallest glyphs reach a row above their line. The
	// line that the area's bottom edge cuts, now or (moved up) in the last
	// frame, is drawn afresh for the same reason.
	int first = origin + move.newBottom - moveLift;
	int cutLine = origin + LineTopAt(rows.bottom + std::min(dy, 0) - origin) - moveLift;
	int last = std::min(rows.bottom + std::min(dy, 0), cutLine - 1);
	// Overlays drawn over the page would move with it; a change above the
	// view moves the line its top edge cuts, which is drawn instead.
	bool movable = origin + move.top >= rows.top + moveLift && first <= last && drawnScrollPos == scrollPos && !menu &&
	               !(findBar && findBar->IsOpen());
	BRegion changed(Rectangle(bounds.left, (float) changedTop, bounds.right, (float) rows.bottom));
	if (!movable) {
		asked->Include(changed);
		return std::nullopt;
	}
	changed = BRegion(Rectangle(bounds.left, (float) (changedTop - moveLift), bounds.right, (float) rows.bottom));
	Rectangle to(bounds.left, (float) first, bounds.right, (float) last);
	changed.Exclude(to);
	// Not widened: the rows beside the moved ones would cut the glyphs of
	// the first line that moved.
	changedRows->Include(changed);
	// The marks and the controls that the moved rows showed are drawn over
	// where they went.
	Rectangle from = to.OffsetByCopy(0, (float) -dy);
	BRegion carried = shownMarks;
	carried.IntersectWith(BRegion(from));
	asked->Include(carried.OffsetByCopy(0, (float) dy));
	// The controls, as they are drawn: not across the view.
	BRegion controls;
	for (Control* control : Controls()) {
		if (control)
			controls.Include(control->DrawnRect().InsetByCopy(-controlSlack, -controlSlack));
	}
	controls.IntersectWith(BRegion(from));
	changedRows->Include(controls.OffsetByCopy(0, (float) dy));
	return MovedRows{from, dy};
}

BRegion WindowDirector::WholeLines(const BRegion& rows)
{
	// Rows across the document area reach to the edges between lines: a
	// clip's edge through a line would draw its glyphs a little
	// differently from a whole-view frame.
	Rectangle bounds = ViewBounds();
	BRegion::Span area = BRegion::SpanOf(DocRect());
	BRegion::Span across = BRegion::SpanOf(bounds);
	int origin = (int) DocToView(BPoint(0, 0)).y;
	BRegion whole;
	for (const BRegion::Span& span : rows.Spans()) {
		if (span.left != across.left || span.right != across.right || span.bottom < area.top ||
		    span.top > area.bottom) {
			whole.Include(Rectangle(span.left, span.top, span.right, span.bottom));
			continue;
		}
		int top = span.top, bottom = span.bottom;
		if (top > area.top)
			top = std::max(area.top, std::min(top, origin + LineTopAt(top - origin) - moveLift));
		if (bottom < area.bottom) {
			int next = LineEdgeBelow(bottom - origin) + origin;
			bottom = std::min(area.bottom, std::max(bottom, next));
		}
		whole.Include(Rectangle(span.left, top, span.right, bottom));
	}
	return whole;
}

int WindowDirector::LineEdgeBelow(int y)
{
	int next = LineBottomAt(y);
	while (next - moveLift - 1 < y)
		next = LineBottomAt(next);
	return next - moveLift - 1;
}

int WindowDirector::LineBottomAt(int y)
{
	int top = 0;
	CompositeDisplayNode* leaf = LeafAt(y, &top);
	if (leaf) {
		for (int bottom : leaf->LineBottoms()) {
			if (y - top < bottom)
				return top + bottom;
		}
	}
	return y + 1;
}

CompositeDisplayNode* WindowDirector::LeafAt(int y, int* top)
{
	CompositeDisplayNode* node = GetDocDisplayNode();
	*top = 0;
	while (node && !node->IsLeafBlock()) {
		BlockableDisplayNode* child = node->ChildBlockAt(y - *top);
		auto* composite = dynamic_cast<CompositeDisplayNode*>(child);
		if (!composite)
			return nullptr;
		*top += child->OffsetTop();
		node = composite;
	}
	return node;
}

int WindowDirector::LineTopAt(int y)
{
	int top = 0;
	CompositeDisplayNode* node = LeafAt(y, &top);
	if (!node)
		return y;
	int lineTop = 0;
	for (int bottom : node->LineBottoms()) {
		if (y - top < bottom)
			return top + lineTop;
		lineTop = bottom;
	}
	return y;
}

void WindowDirector::RedrawRefreshed(const BRegion& area, bool cycleClosed)
{
	std::optional<DocMove> move = std::exchange(pendingMove, std::nullopt);
	std::optional<MovedRows> moved;
	BRegion asked = area;
	BRegion changedRows;
	if (cycleClosed && move) {
		moved = PlanMove(*move, &asked, &changedRows);
	}
	// A request outside a cycle draws just itself, as it always did.
	BRegion redraw = cycleClosed ? WholeLines(RowsToRedraw(asked)) : asked;
	redraw.Include(changedRows);
	if (moved) {
		// Pixels that are drawn anyway need not move.
		BRegion kept(moved->from.OffsetByCopy(0, (float) moved->dy));
		kept.Exclude(redraw);
		if (kept.IsEmpty())
			moved.reset();
	}
	if (menu && menuStale) {
		menuStale = false;
		// Re-read in a cycle of its own, whose close draws once.
		RefreshCycle cycle(this);
		for (int i = 0; i < redraw.CountRects(); ++i)
			RefreshViewRect(redraw.RectAt(i));
		menu->UpdateItems();
		RefreshViewRect(menu->Bounds());
		return;
	}
	DrawLocked(redraw, moved ? &*moved : nullptr);
}

BRegion WindowDirector::RowsToRedraw(const BRegion& asked)
{
	// Whole rows: ink that stands out of a line beside the text (a list
	// marker, an italic's overhang) is redrawn with it.
	Rectangle bounds = ViewBounds();
	BRegion rows;
	for (const BRegion::Span& span : asked.Spans())
		rows.Include(Rectangle(bounds.left, (float) span.top, bounds.right, (float) span.bottom));
	// The selection, the drop arrow and the hotspot where the screen shows
	// them: a change may have moved the tree under a mark before the mark
	// was asked to refresh, so its bounds then are not where it was drawn.
	for (const BRegion::Span& span : shownMarks.Spans())
		rows.Include(Rectangle(bounds.left, (float) span.top, bounds.right, (float) span.bottom));
	// The controls show the window's state (changed, the scroller's thumb,
	// the frame times): they are drawn with every frame, as they always were.
	for (Control* control : Controls()) {
		if (control)
			rows.Include(control->DrawnRect().InsetByCopy(-controlSlack, -controlSlack));
	}
	rows.IntersectWith(BRegion(bounds));
	return rows;
}

void WindowDirector::StateChanged()
{
	if (!menu)
		return;
	menuStale = true;
	RefreshViewRect(menu->Bounds());
}

void WindowDirector::ScreenChanged()
{
	bitmap->Lock();
	long screenSpace = view->GetColorSpace();
	bool sameBitmap = screenSpace == bitmap->GetColorSpace() && bitmap->GetView()->Width() == view->Width() &&
	                  bitmap->GetView()->Height() == view->Height();
	bitmap->Unlock();
	// The bitmap keeps the largest width seen, so it cannot tell whether the
	// lines still fit: a window narrowed and widened back to the bitmap's
	// width must be laid out again all the same.
	bool sameWidth = view->Width() == layoutViewWidth;
	if (sameBitmap && sameWidth)
		return;
	if (!sameBitmap) {
		// The bitmap never shrinks: a window made smaller keeps its pixels.
		int width = std::max(bitmap->GetView()->Width(), view->Width());
		int height = std::max(bitmap->GetView()->Height(), view->Height());
		bitmap = std::make_unique<Bitmap>(width, height, screenSpace);
	}
	if (!sameWidth) {
		// The menu control moved with the right edge: a shown menu would
		// hang where the control was.
		HideMenu();
		layoutViewWidth = view->Width();
		LayOutAgain();
	}
	RefreshAll();
}

void WindowDirector::DocTypeChanged()
{
	ClearDisplayNodes();
	// The children moved under the new root keep the displays they had
	// under the old one, made for the old stylesheet: the tree is built
	// afresh, not from them.
	Document* document = GetDocSource()->GetDocument();
	for (Node* node = document; node; node = DOMUtils::NextInTree(node, document))
		delete dynamic_cast<DisplayNode*>(node->GetChangeClient());
	ChooseStylesheet();
	// The source was told of this director when the window was made; the
	// edit that replaced the root is still running.
	BuildDisplayTree("WindowDirector::DocTypeChanged: Couldn't get the DocumentDisplayNode!");
	RefreshAll();
}

void WindowDirector::RequestClose()
{
	window->PostQuitRequest();
}

// Scrolling

int WindowDirector::LastScrollPos()
{
	return std::max(0, GetDocumentHeight() + 2 * vMargin - view->Height());
}

float WindowDirector::GetVisibleProportion()
{
	int height = GetDocumentHeight();
	if (height <= 0)
		return 1;
	return std::min(1.0f, (float) (view->Height() - 2 * vMargin) / (float) height);
}

void WindowDirector::SetScrollTarget(float target)
{
	scrollTarget = (int) target;
	precisePos = scrollPos;
	ContinueScrolling();
}

void WindowDirector::ContinueScrolling()
{
	if (!messagePending) {
		Message step(MessageCode("Scr+"));
		view->SendMessage(&step);
		messagePending = true;
	}
	stepScheduled = true;
}

void WindowDirector::SpellingChanged()
{
	RefreshCycle cycle(this);
	RefreshAll();
}

void WindowDirector::LayoutLeftPending()
{
	if (layoutMessagePending)
		return;
	Message slice(MessageCode("Lay+"));
	view->SendMessage(&slice);
	layoutMessagePending = true;
}

void WindowDirector::LayoutMessageReceived()
{
	layoutMessagePending = false;
	if (!LayoutPending())
		return;
	int64_t start = Timing::SystemTime();
	// A key, a click or a scroll that comes meanwhile goes first: the next
	// slice follows it in the queue.
	bool more = false;
	try {
		more = LayOutSlice(
			[&] { return Timing::SystemTime() - start >= layoutSliceTime || (window && window->CountQueued() > 0); });
	}
	catch (...) {
		// Shown once: the slices stop here, and what still waits is laid
		// out when something needs it, as a key or a frame would meet it.
		ShowEventFailure();
		return;
	}
	// The scroller shows the height as far as it is known, a few times a
	// second and when the layout ends.
	int64_t now = Timing::SystemTime();
	if (scrollerControl && (!more || now - scrollerShownAt >= 250000)) {
		scrollerShownAt = now;
		RefreshViewRect(scrollerControl->GetRect());
	}
	if (more)
		LayoutLeftPending();
}

void WindowDirector::LayOutForInput()
{
	if (!LayoutPending())
		return;
	int page = std::max(1, view->Height());
	LayOutThrough(GetSelection(), 2 * page);
	LayOutTo((int) ViewToDoc(DocRect()).bottom + 2 * page);
}

void WindowDirector::ScrollMessageReceived()
{
	RefreshCycle cycle(this);
	messagePending = false;
	DoScrollStep();
}

bool WindowDirector::DoScrollStep()
{
	stepScheduled = false;
	if (scrollPos == scrollTarget)
		return false;
	RefreshCycle cycle(this);
	// The distance left shrinks to a fifth a second, however long a frame
	// takes.
	int64_t frameTime = lastScrollFrameTime ? lastScrollFrameTime : lastDrawTime;
	double k = std::pow(0.2, (double) frameTime / 1000000.0);
	double current = precisePos;
	double target = scrollTarget;
	double next = target - k * (target - current);
	bool more = true;
	if (target < current) {
		if (current - next < 0.5)
			next = current - 0.5;
		if (next - target <= 1) {
			next = target;
			more = false;
		}
	}
	else {
		if (next - current < 0.5)
			next = current + 0.5;
		if (target - next <= 1) {
			next = target;
			more = false;
		}
	}
	ScrollDocumentTo((int) std::floor(next + 0.5));
	precisePos = next;
	// An end stops the scroll only when the target lies at or past it: a
	// first half-pixel step away from an end rounds back onto it.
	if ((scrollPos == 0 && scrollTarget <= 0) || (scrollPos == LastScrollPos() && scrollTarget >= scrollPos))
		more = false;
	if (more)
		ContinueScrolling();
	else
		scrollTarget = scrollPos;
	return more;
}

void WindowDirector::ScrollDocumentTo(int position)
{
	scrollPos = std::clamp(position, 0, LastScrollPos());
	RefreshAll();
}

bool WindowDirector::Autoscroll(BPoint point)
{
	Rectangle area = DocRect();
	if (point.y < area.top)
		SetScrollTarget((float) scrollPos - (area.top - point.y) * 5);
	else if (point.y > area.bottom)
		SetScrollTarget((float) scrollPos + (point.y - area.bottom) * 5);
	else
		return false;
	return true;
}

void WindowDirector::ScrollToSelection()
{
	Selection* selection = GetSelection();
	if (!selection)
		return;
	// Scrolled to where it stands once everything above it is laid out.
	LayOutThrough(selection, std::max(1, view->Height()));
	Rectangle visible = ViewToDoc(DocRect());
	if (selection->IsVisible(visible))
		return;
	Rectangle bounds = selection->Bounds();
	if (visible.Height() >= bounds.Height())
		SetScrollTarget((bounds.top + bounds.bottom - visible.Height()) / 2);
	else
		SetScrollTarget(bounds.top);
}

void WindowDirector::ScrollNearTop(Rectangle bounds)
{
	SetScrollTarget(bounds.top);
}

// Links

void WindowDirector::OpenLinkedDocument(const std::string& path, const std::string& fragment, bool hasFragment)
{
	if (auto* app = dynamic_cast<TarnwickApp*>(System::GetApplication()))
		app->OpenLinkedDocument(path, fragment, hasFragment);
}

// Drops from other programs

bool WindowDirector::DropText(BPoint viewPoint, String text)
{
	DocumentDisplayNode* root = GetDocDisplayNode();
	if (!root || text.empty() || MenuIsVisible() || !DocRect().Contains(viewPoint))
		return false;
	BPoint docPoint = ViewToDoc(viewPoint);
	FindSelectionContext context((int) docPoint.x, (int) docPoint.y);
	std::unique_ptr<Selection> found(root->BlockFindSelection(&context));
	// Only a caret: a paste over a selected element would replace it.
	bool caret = dynamic_cast<PointSelection*>(found.get()) || dynamic_cast<BetweenBlocksSelection*>(found.get());
	if (!caret || !found->CanPaste())
		return false;
	unsigned long before = EditCount();
	{
		RefreshCycle cycle(this);
		SetSelection(found.release());
		GetSelection()->Paste(text, this);
	}
	ClearDeletedSelections();
	return EditCount() != before;
}

void WindowDirector::DropFiles(const std::vector<std::string>& paths)
{
	BMessage refs(SystemMessage::refsReceived);
	for (const std::string& path : paths)
		refs.AddString("refs", path);
	if (auto* app = dynamic_cast<TarnwickApp*>(System::GetApplication()); app && !paths.empty())
		app->RefsReceived(&refs);
}

void WindowDirector::OpenDocumentWindow(DocumentSource* newSource)
{
	new TarnwickWind(newSource);
}

void WindowDirector::GoToLinkedPlace(const std::string* fragment)
{
	try {
		if (fragment)
			LinkFollower::GoToFragment(this, *fragment);
	}
	catch (...) {
		ShowEventFailure();
	}
}

// Input

void WindowDirector::MouseDown(int x, int y)
{
	try {
		// The pop-up menu and the controls come first and, when one takes
		// the click, end it here.
		bool handled = false;
		if (menu) {
			BPoint point((float) x, (float) y);
			if (menu->DocRect().Contains(point)) {
				// The item under the click, even when no pointer motion
				// came before it. Elsewhere in the menu (a greyed item, the
				// space between groups) the click does nothing: the menu
				// is never edited or selected in.
				if (menu->UpdateHotspot(point))
					menu->MouseDown(x, y);
				handled = true;
			}
			// A click on the menu control is the control's: it hides the
			// menu itself.
			else if (!MenuControlRect().Contains(point))
				HideMenu();
		}
		// Otherwise the click is the document's, on the link under it even
		// when no pointer motion came before it (the page scrolled under a
		// resting pointer).
		if (!handled && !ControlMouseDown(x, y)) {
			LayOutForInput();
			UpdateHotspot(BPoint((float) x, (float) y));
			DisplayDirector::MouseDown(x, y);
		}
	}
	catch (...) {
		ShowEventFailure();
	}
	hiddenMenus.clear();
}

bool WindowDirector::ControlMouseDown(int x, int y)
{
	// The status label takes no clicks.
	for (Control* control :
	     {(Control*) scrollerControl.get(), (Control*) menuControl.get(), (Control*) hMarginControl.get(),
	      (Control*) vMarginControl.get(), (Control*) frameRateControl.get()}) {
		if (control && control->GetRect().Contains(BPoint((float) x, (float) y))) {
			control->MouseDown(x, y, this);
			return true;
		}
	}
	return false;
}

void WindowDirector::MouseMoved()
{
	BPoint pointer = view->GetMousePoint();
	RefreshCycle cycle(this);
	// Only what the pointer changes is drawn: the hotspot it leaves and
	// the one it enters, the controls that fade in or out; often nothing.
	Hotspot* before = GetHotspot();
	bool stays = before && before->ContainsPoint(ViewToDoc(pointer));
	if (!stays && before)
		RefreshDocRect(before->Bounds());
	UpdateHotspot(pointer);
	if (Hotspot* after = GetHotspot(); after && !stays)
		RefreshDocRect(after->Bounds());
	std::array<Control*, 6> controls = Controls();
	for (size_t i = 0; i < controls.size(); ++i) {
		if (controls[i] && controls[i]->CurAlpha(this) != drawnAlphas[i])
			RefreshViewRect(controls[i]->DrawnRect().InsetByCopy(-controlSlack, -controlSlack));
	}
	if (menu)
		menu->MouseMoved();
	if (scrollPos != scrollTarget)
		DoScrollStep();
}

void WindowDirector::KeyDown(string_slice key)
{
	try {
		LayOutForInput();
		// The open find field takes what it types and its own keys.
		if (findBar && findBar->KeyDown(key, view->CurModifiers()))
			return;
		if (Selection* selection = GetSelection(); selection && selection->HandleSpecialKey(key, this))
			return;
		int modifiers = view->CurModifiers();
		int pageAmount = view->Height() - 2 * vMargin - PageScrollOverlap;
		bool shift = (modifiers & Keys::shiftModifier) != 0;
		if (key == Keys::PageUpKey)
			SetScrollTarget((float) (scrollTarget - pageAmount));
		else if (key == " " && !GetSelection()) {
			if (GetDocSource()->CanCloseOnSpacebar() && scrollPos == LastScrollPos())
				RequestClose();
			else
				SetScrollTarget((float) (scrollTarget + pageAmount));
		}
		else if (key == Keys::PageDownKey)
			SetScrollTarget((float) (scrollTarget + pageAmount));
		else if (key == Keys::HomeKey)
			SetScrollTarget(-0.5f * (float) GetDocumentHeight());
		else if (key == Keys::EndKey) {
			// The end of the document is where its real height puts it.
			FinishLayout();
			SetScrollTarget(1.5f * (float) GetDocumentHeight());
		}
		else if (key == Keys::UpArrowKey)
			SetScrollTarget((float) (scrollTarget - ArrowScrollAmount));
		else if (key == Keys::DownArrowKey)
			SetScrollTarget((float) (scrollTarget + ArrowScrollAmount));
		else if (key == Keys::EscKey) {
			if (shift)
				Redo();
			else
				Undo();
		}
		else if (!(modifiers & Keys::commandModifier)) {
			if (Selection* selection = GetSelection()) {
				{
					RefreshCycle cycle(this);
					selection->AcceptKey(key, this);
				}
				ClearDeletedSelections();
			}
		}
		else if (!key.empty()) {
			char first = key.begin()[0];
			if (first == 'C' || first == 'c')
				CopyToClipboard();
			else if ((first == 'S' || first == 's') && !shift)
				Save();
			else if (first == 'Z' || first == 'z') {
				if (shift)
					Redo();
				else
					Undo();
			}
			else {
				// Shift+Ctrl+S among them: the menu binds it to saving
				// under another name.
				DoMenuKey(key, modifiers);
			}
		}
	}
	catch (...) {
		ShowEventFailure();
	}
	hiddenMenus.clear();
}
