#include "WindowDirector.h"

#include "Bitmap.h"
#include "Keys.h"
#include "MessageCode.h"
#include "Platform.h"
#include "Window.h"
#include "display/BlockDrawContext.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/DisplayableException.h"
#include "sources/DocumentSource.h"
#include "style/CompositeStylesheet.h"
#include "app/Timing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// A stored margin: any whole number, 0 included; nothing when unset.
bool ReadMargin(Element* root, const char* name, int* margin)
{
	String value = root->GetAttribute(name);
	if (value.empty())
		return false;
	*margin = std::atoi(std::string(value.data(), value.length()).c_str());
	return true;
}

}  // namespace

WindowDirector::WindowDirector(DocumentSource* source, View* view, Window* window)
	: DisplayDirector(source), ownedSource(source), view(view), window(window)
{
	ChooseStylesheet();
	bitmap = std::make_unique<Bitmap>(view->Width(), view->Height(), view->GetColorSpace());
	if (Element* root = source->GetDocument()->DocumentElement()) {
		ReadMargin(root, "twk:h-margin", &hMargin);
		ReadMargin(root, "twk:v-margin", &vMargin);
	}
	layoutViewWidth = view->Width();
	SetupDisplayNodes();
}

WindowDirector::~WindowDirector()
{
	// The tree asks for the stylesheet while it goes, and shows the
	// source's document: both must outlive it.
	ClearDisplayNodes();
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
	return view->Width() - 2 * hMargin;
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

void WindowDirector::SetHMargin(int margin)
{
	hMargin = margin;
	if (DocumentDisplayNode* root = GetDocDisplayNode())
		root->BlockLayout(true);
	RefreshAll();
	if (Element* element = GetDocSource()->GetDocument()->DocumentElement())
		element->SetAttribute("twk:h-margin", String((long) margin));
}

void WindowDirector::SetVMargin(int margin)
{
	vMargin = margin;
	RefreshAll();
	if (Element* element = GetDocSource()->GetDocument()->DocumentElement())
		element->SetAttribute("twk:v-margin", String((long) margin));
}

// Drawing

void WindowDirector::Draw(Rectangle update)
{
	int64_t start = Timing::SystemTime();
	BPoint origin = DocToView(BPoint(0, 0));
	Rectangle docArea = DocRect();
	bool completeFrame = update.Contains(docArea);
	Rectangle visible = ViewToDoc(docArea);

	bitmap->Lock();
	View* drawing = bitmap->GetView();
	drawing->ClearRect(update);
	BlockDrawContext context(this, drawing, (int) origin.x, (int) origin.y, (int) visible.top, (int) visible.bottom);
	if (DocumentDisplayNode* root = GetDocDisplayNode())
		root->BlockDraw(&context);
	drawing->Sync();
	int64_t drawn = Timing::SystemTime();
	lastDrawTime = drawn - start;

	view->DrawBitmap(bitmap.get(), update);
	view->Sync();
	bitmap->Unlock();
	int64_t now = Timing::SystemTime();
	lastBlitTime = now - drawn;

	if (lastCompleteFrameStamp != 0 && completeFrame)
		lastScrollFrameTime = now - lastCompleteFrameStamp;
	lastCompleteFrameStamp = stepScheduled ? now : 0;
}

void WindowDirector::DrawLocked(Rectangle area)
{
	window->Lock();
	try {
		Draw(area);
	}
	catch (...) {
		window->Unlock();
		throw;
	}
	window->Unlock();
}

void WindowDirector::RedrawRefreshed(Rectangle area, bool cycleClosed)
{
	DrawLocked(cycleClosed ? ViewBounds() : area);
}

void WindowDirector::ScreenChanged()
{
	bitmap->Lock();
	long screenSpace = view->GetColorSpace();
	bool same = screenSpace == bitmap->GetColorSpace() && bitmap->GetView()->Width() == view->Width() &&
	            bitmap->GetView()->Height() == view->Height();
	bitmap->Unlock();
	if (same)
		return;
	// The bitmap never shrinks: a window made smaller keeps its pixels.
	int width = std::max(bitmap->GetView()->Width(), view->Width());
	int height = std::max(bitmap->GetView()->Height(), view->Height());
	bitmap = std::make_unique<Bitmap>(width, height, screenSpace);
	if (view->Width() != layoutViewWidth) {
		layoutViewWidth = view->Width();
		if (DocumentDisplayNode* root = GetDocDisplayNode())
			root->BlockLayout(true);
	}
	RefreshAll();
}

void WindowDirector::DocTypeChanged()
{
	ClearDisplayNodes();
	ChooseStylesheet();
	SetupDisplayNodes();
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
	precisePos = (float) scrollPos;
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
	precisePos = (float) next;
	if (scrollPos == 0 || scrollPos == LastScrollPos())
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

// Keys

void WindowDirector::KeyDown(string_slice key)
{
	try {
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
		else if (key == Keys::EndKey)
			SetScrollTarget(1.5f * (float) GetDocumentHeight());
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
		else if ((modifiers & Keys::commandModifier) && !key.empty()) {
			char first = key.begin()[0];
			if (first == 'C' || first == 'c')
				CopyToClipboard();
			else if (first == 'S' || first == 's')
				Save();
			else if (first == 'Z' || first == 'z') {
				if (shift)
					Redo();
				else
					Undo();
			}
		}
	}
	catch (const DisplayableException& error) {
		error.Display();
	}
}
