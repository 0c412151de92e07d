/*
 * Stands between a window or bitmap and a View. Window-system events come in through the hooks,
 * which first hand over details from the window's current message, such as modifiers, and then
 * call the View. Drawing goes out to the canvas under the top state of the stack, and each drawing
 * call also records the area it touched. Sync takes that area, moves it into window coordinates
 * and has the window's peer show it. Before one of the Attach methods has run there is no canvas,
 * and the drawing calls do nothing.
 */
#include "NativeView.h"

#include "View.h"
#include "Window.h"
#include "foundation/InternalException.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

// The stack starts with one state, so State() has something to return before any PushState.
NativeView::NativeView(const Rectangle& frame, const char* name, uint32_t resizingMode, uint32_t flags)
	: frame(frame), name(name ? name : ""), states(1)
{
}

Rectangle NativeView::Bounds() const
{
	return Rectangle(0.0f, 0.0f, frame.Width(), frame.Height());
}

void NativeView::Draw(const Rectangle& updateRect)
{
	if (view)
		view->Draw(updateRect);
}

void NativeView::MouseDown(BPoint where)
{
	BMessage* message = window ? window->CurrentMessage() : nullptr;
	if (view) {
		// Clicks and modifiers must be set before the call below, which passes only the point.
		// Without a current message both are 0, so no value lingers from an earlier press.
		view->SetCurClicks(message ? message->Int32Or("clicks", 0) : 0);
		view->SetCurModifiers(message ? message->Int32Or("modifiers", 0) : 0);
		view->MouseDown((int) where.x, (int) where.y);
	}
}

void NativeView::KeyDown(const char* bytes, int numBytes)
{
	BMessage* message = window ? window->CurrentMessage() : nullptr;
	if (view) {
		view->SetCurModifiers(message ? message->Int32Or("modifiers", 0) : 0);
		view->KeyDown(string_slice(bytes, (unsigned int) numBytes));
	}
}

void NativeView::MouseMoved(BPoint where, int transit, const BMessage* dragged)
{
	// Queued motions are dropped first, so the view is called once for the latest state instead of
	// working through a backlog. The view gets only the transit code, not the point.
	CleanMessageQueue();
	if (view)
		view->MouseMoved(transit);
}

void NativeView::FrameResized(float width, float height)
{
	if (view)
		view->FrameResized((int) width, (int) height);
}

void NativeView::MessageReceived(BMessage* message)
{
	if (view) {
		Message wrapped(message);
		view->MessageReceived(&wrapped);
	}
}

void NativeView::CleanMessageQueue()
{
	if (window)
		window->RemoveQueued([](const BMessage& m) { return m.what == SystemMessage::mouseMoved; });
}

// The new state inherits everything from the current one, its clip included. Growing the vector
// may move the states, so a reference taken from State() earlier must not be used afterwards.
void NativeView::PushState()
{
	DrawingState copy = states.back();
	states.push_back(std::move(copy));
}

void NativeView::PopState()
{
	if (states.size() > 1)
		states.pop_back();
	else if (useAssertions)
		throw InternalException("NativeView::PopState: No state was pushed.");
}

// Replaces the clip of the current state: a second call does not narrow the first one's region,
// only the outer state's clip limits it. With an outer clip spanning x 0 to 100, a region from 50
// to 150 leaves 50 to 100. Null goes back to the outer clip, or to no clip at all in the bottom
// state.
void NativeView::ConstrainClippingRegion(const BRegion* region)
{
	DrawingState& state = State();
	// The limit is the region within what the outer states allow.
	const DrawingState* outer = states.size() > 1 ? &states[states.size() - 2] : nullptr;
	if (!region) {
		state.hasClip = outer && outer->hasClip;
		state.clip = state.hasClip ? outer->clip : BRegion();
		return;
	}
	BRegion clip = *region;
	if (outer && outer->hasClip)
		clip.IntersectWith(outer->clip);
	state.hasClip = true;
	state.clip = std::move(clip);
}

// Takes in the control points as well as the ends. A cubic curve stays within the hull of its four
// points, so the result may be too large but never cuts the curve off.
Rectangle NativeView::PathBounds(const Path& path)
{
	Rectangle bounds;
	bool first = true;
	for (const Path::Segment& segment : path.Segments()) {
		int count = segment.op == Path::CurveOp ? 3 : segment.op == Path::CloseOp ? 0 : 1;
		for (int i = 0; i < count; ++i) {
			BPoint p = segment.points[i];
			Rectangle point(p.x, p.y, p.x, p.y);
			// The first point replaces the default rectangle instead of joining it, which would
			// stretch the bounds towards a place the path never touches.
			bounds = first ? point : bounds | point;
			first = false;
		}
	}
	return bounds;
}

void NativeView::Fill(const Path& path)
{
	if (!canvas)
		return;
	canvas->Fill(State(), path);
	// A negative inset grows the rectangle, here by 2 on each side.
	MarkDrawn(PathBounds(path).InsetByCopy(-2, -2));
}

void NativeView::FillWave(const Rectangle& rect)
{
	if (!canvas)
		return;
	canvas->FillWave(State(), rect);
	MarkDrawn(rect);
}

void NativeView::Stroke(const Path& path, bool squareEnds)
{
	if (!canvas)
		return;
	canvas->Stroke(State(), path, squareEnds);
	// A pen size of 4 gives a margin of 6 on each side, more than the half width a straight stroke
	// reaches from its path.
	float margin = State().penSize + 2;
	MarkDrawn(PathBounds(path).InsetByCopy(-margin, -margin));
}

void NativeView::DrawText(string_slice text, BPoint baseline, float width)
{
	if (!canvas || !State().font)
		return;
	canvas->DrawText(State(), text, baseline);
	FontFace::Metrics metrics = State().font->GetMetrics();
	// Italic and bold faces may reach a little beyond their advance.
	float slack = (float) State().fontSize / 2 + 2;
	MarkDrawn(Rectangle(baseline.x - slack, baseline.y - metrics.ascent - 2, baseline.x + width + slack,
	                    baseline.y + metrics.descent + 2));
}

void NativeView::CopyFrom(Canvas& source, const Rectangle& rect)
{
	if (!canvas)
		return;
	canvas->CopyFrom(State(), source, rect);
	if (!State().hasClip) {
		MarkDrawn(rect);
		return;
	}
	// Only what the clip let through reaches the screen.
	BRegion copied(rect);
	copied.IntersectWith(State().clip);
	for (int i = 0; i < copied.CountRects(); ++i)
		MarkDrawn(copied.RectAt(i));
}

bool NativeView::MoveRect(const Rectangle& rect, int dx, int dy)
{
	if (!canvas || !canvas->MoveRect(rect, dx, dy))
		return false;
	// Only the destination is marked. When the canvas declines the move nothing is marked, and
	// false tells the caller that the pixels are still where they were.
	MarkDrawn(rect.OffsetByCopy((float) dx, (float) dy));
	return true;
}

void NativeView::Sync()
{
	if (canvas)
		canvas->Sync();
	if (window) {
		// The canvas finishes its work before the area is handed on. Taking the area also empties
		// it, so the next Sync passes on only what was drawn since.
		BRegion area = TakeDrawnRegion();
		if (!area.IsEmpty())
			window->Peer().InvalidateRegion(area.OffsetByCopy(frame.left, frame.top));
		window->Peer().WaitForScreen();
	}
}

BPoint NativeView::MousePoint() const
{
	if (!window)
		return BPoint(0, 0);
	return window->Peer().MousePoint() - frame.LeftTop();
}

int NativeView::PointerModifiers() const
{
	return window ? window->Peer().PointerModifiers() : -1;
}

bool NativeView::DragOut(BPoint where, const std::string& text, const std::string& xml)
{
	return window && window->Peer().DragOut(where + frame.LeftTop(), text, xml);
}

int NativeView::MouseButtons()
{
	if (!window)
		return 0;
	// Read first: the window system changes the state before it posts the
	// message, so every pointer message sent before this reading is queued
	// by now and goes with it.
	int buttons = window->Peer().MouseButtons();
	window->ConsumeMouseMessages();
	return buttons;
}

void NativeView::TrackingPaused()
{
	if (window)
		window->Peer().TrackingPaused();
}

// Locks the window if there is one, otherwise the bitmap's mutex, and does nothing for an
// unattached view. UnlockOwner makes the same choice again, so the view must not be attached
// elsewhere between the two calls.
void NativeView::LockOwner()
{
	if (window)
		window->Lock();
	else if (bitmapLock)
		bitmapLock->lock();
}

void NativeView::UnlockOwner()
{
	if (window)
		window->Unlock();
	else if (bitmapLock)
		bitmapLock->unlock();
}

void NativeView::PostToOwner(const BMessage& message)
{
	if (window)
		window->PostMessage(message);
}

void NativeView::AttachToWindow(Window* owner, Canvas* frontBuffer)
{
	window = owner;
	canvas = frontBuffer;
}

void NativeView::AttachToBitmap(Canvas* pixels, std::recursive_mutex* lock)
{
	canvas = pixels;
	bitmapLock = lock;
}

void NativeView::SetFrameSize(float width, float height)
{
	frame.right = frame.left + width;
	frame.bottom = frame.top + height;
}

void NativeView::MarkDrawn(Rectangle area)
{
	// A view in a bitmap has no screen to update, so it records nothing.
	if (!window)
		return;
	area = area & Bounds();
	if (!area.IsValid())
		return;
	std::lock_guard<std::mutex> guard(drawnMutex);
	drawn.Include(area);
	// Many small pieces (text drawn glyph by glyph) go to the screen as
	// the one rectangle around them.
	if (drawn.CountRects() > maxDrawnRects)
		drawn.Set(drawn.Frame());
}

BRegion NativeView::TakeDrawnRegion()
{
	std::lock_guard<std::mutex> guard(drawnMutex);
	BRegion area = std::move(drawn);
	// A moved-from region has no guaranteed contents, so it is emptied explicitly.
	drawn.MakeEmpty();
	return area;
}
