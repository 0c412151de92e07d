/*
 * Turns drawing calls into paths and state changes on a NativeView, which holds the pen, colours,
 * font and drawing mode. Whole coordinates stand for pixel centres: outlines run through them,
 * while fills reach half a pixel further to cover the edge pixels. The object itself keeps just
 * the clicks and modifiers it was last given, and the event hooks are empty for subclasses to
 * override.
 */
#include "View.h"

#include "Bitmap.h"
#include "Font.h"
#include "NativeView.h"
#include "Path.h"
#include "Platform.h"
#include "Shape.h"
#include "Timing.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// A rectangle of whole pixels: its edge pixels are inside.
Path PixelRect(const Rectangle& r)
{
	// A rectangle from 0 to 9 becomes a path from -0.5 to 9.5, which covers ten whole pixels.
	Path path;
	path.MoveTo(BPoint(r.left - 0.5f, r.top - 0.5f));
	path.LineTo(BPoint(r.right + 0.5f, r.top - 0.5f));
	path.LineTo(BPoint(r.right + 0.5f, r.bottom + 0.5f));
	path.LineTo(BPoint(r.left - 0.5f, r.bottom + 0.5f));
	path.Close();
	return path;
}

// Builds a moved copy, so a shape's own path stays as it is and can be drawn again at another pen
// position.
Path Translated(const Path& path, BPoint by)
{
	Path moved;
	for (const Path::Segment& s : path.Segments()) {
		switch (s.op) {
			case Path::MoveOp:
				moved.MoveTo(s.points[0] + by);
				break;
			case Path::LineOp:
				moved.LineTo(s.points[0] + by);
				break;
			case Path::CurveOp:
				moved.CurveTo(s.points[0] + by, s.points[1] + by, s.points[2] + by);
				break;
			case Path::CloseOp:
				moved.Close();
				break;
		}
	}
	return moved;
}

}  // namespace

View::View(NativeView* nativeView) : nativeView(nativeView), curClicks(0), curModifiers(0)
{
	// This runs before a derived class is constructed, so a hook called from within SetView would
	// reach the empty version here, not an override.
	nativeView->SetView(this);
}

void View::Draw(Rectangle updateRect)
{
}

void View::MouseDown(int x, int y)
{
}

void View::KeyDown(string_slice key)
{
}

void View::MouseMoved(int transit)
{
}

void View::FrameResized(int width, int height)
{
}

void View::MessageReceived(Message* message)
{
	// The view's default handling has nothing to do with a message it does
	// not know.
}

void View::MovePenTo(int x, int y)
{
	nativeView->State().pen = BPoint((float) x, (float) y);
}

void View::MovePenTo(BPoint point)
{
	nativeView->State().pen = point;
}

BPoint View::PenLocation() const
{
	return nativeView->State().pen;
}

void View::SetHighColor(rgb_color color)
{
	nativeView->State().highColor = color;
}

void View::SetLowColor(rgb_color color)
{
	nativeView->State().lowColor = color;
}

rgb_color View::HighColor() const
{
	return nativeView->State().highColor;
}

rgb_color View::LowColor() const
{
	return nativeView->State().lowColor;
}

void View::SetFont(Font* font)
{
	DrawingState& state = nativeView->State();
	// A null font just clears the face; the next DrawString then looks up the default one.
	state.font = font ? font->NativeFace() : nullptr;
	state.fontSize = font ? font->Size() : 12;
}

void View::SetDrawingMode(int mode)
{
	nativeView->State().drawingMode = mode;
}

void View::SetPenSize(int size)
{
	nativeView->State().penSize = (float) size;
}

void View::ConstrainClippingRegion(BRegion* region)
{
	nativeView->ConstrainClippingRegion(region);
}

void View::PushState()
{
	nativeView->PushState();
}

void View::PopState()
{
	nativeView->PopState();
}

void View::DrawString(string_slice text)
{
	DrawingState& state = nativeView->State();
	if (!state.font) {
		// Until a font is set, text comes in the desktop's plain face.
		state.font = Platform::Current().ResolveFont(defaultFamily, defaultSize, 0);
		state.fontSize = defaultSize;
	}
	// The measured width both goes to the drawing and advances the pen, so consecutive calls
	// continue one line: from x 10, a text 35 wide leaves the pen at 45.
	float width = state.font->Width(text);
	nativeView->DrawText(text, state.pen, width);
	state.pen.x += width;
}

void View::DrawString(string_slice text, int x, int y)
{
	MovePenTo(x, y);
	DrawString(text);
}

void View::ClearRect(Rectangle rect)
{
	// The low colour replaces what is there, whatever the drawing mode.
	nativeView->PushState();
	// Taken after the push, so the changes below go into the state that PopState drops and the
	// caller's colours and mode survive.
	DrawingState& state = nativeView->State();
	state.highColor = state.lowColor;
	// A translucent low colour must still cover the old pixels completely.
	state.highColor.alpha = 255;
	state.drawingMode = copyMode;
	nativeView->Fill(PixelRect(rect));
	nativeView->PopState();
}

void View::StrokeRect(Rectangle rect)
{
	Path path;
	path.MoveTo(rect.LeftTop());
	path.LineTo(BPoint(rect.right, rect.top));
	path.LineTo(rect.RightBottom());
	path.LineTo(BPoint(rect.left, rect.bottom));
	path.Close();
	nativeView->Stroke(path, false);
}

void View::FillRect(Rectangle rect)
{
	nativeView->Fill(PixelRect(rect));
}

void View::FillWave(Rectangle rect)
{
	nativeView->FillWave(rect);
}

void View::StrokeLine(BPoint from, BPoint to)
{
	Path path;
	path.MoveTo(from);
	path.LineTo(to);
	nativeView->Stroke(path, true);
}

void View::StrokeBezier(BPoint* points)
{
	// The array must hold four points: the start, two control points and the end.
	Path path;
	path.MoveTo(points[0]);
	path.CurveTo(points[1], points[2], points[3]);
	nativeView->Stroke(path, false);
}

void View::StrokeShape(Shape* shape)
{
	// The shape's coordinates are relative to the pen, which stays where it is.
	nativeView->Stroke(Translated(*shape->NativeShape(), nativeView->State().pen), false);
}

void View::FillShape(Shape* shape)
{
	nativeView->Fill(Translated(*shape->NativeShape(), nativeView->State().pen));
}

void View::StrokeEllipse(Rectangle rect)
{
	// The outline runs along the centres of the edge pixels.
	Path path;
	// For a rectangle from 0 to 9 the radius is 4.5 around 4.5, so the outline touches 0 and 9.
	path.AddEllipse(BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2), rect.Width() / 2,
	                rect.Height() / 2);
	nativeView->Stroke(path, false);
}

void View::FillEllipse(Rectangle rect)
{
	// The filled ellipse covers the rectangle's pixels up to their outer edges.
	Path path;
	// For a rectangle from 0 to 9 the radius is 5 around 4.5, reaching from -0.5 to 9.5 as
	// PixelRect does.
	path.AddEllipse(BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2), (rect.Width() + 1) / 2,
	                (rect.Height() + 1) / 2);
	nativeView->Fill(path);
}

void View::DrawBitmap(Bitmap* bitmap, Rectangle rect)
{
	// A bitmap whose view has no canvas draws nothing.
	if (Canvas* source = bitmap->GetView()->GetNativeView()->GetCanvas())
		nativeView->CopyFrom(*source, rect);
}

bool View::MoveRect(Rectangle rect, int dx, int dy)
{
	return nativeView->MoveRect(rect, dx, dy);
}

void View::Sync()
{
	nativeView->Sync();
}

void View::Lock()
{
	nativeView->LockOwner();
}

void View::Unlock()
{
	nativeView->UnlockOwner();
}

void View::SendMessage(Message* message)
{
	nativeView->PostToOwner(*message->NativeMessage());
}

void View::MouseTrackingPause()
{
	nativeView->TrackingPaused();
	// Twenty milliseconds: a tracking loop that pauses on every round makes at most about fifty
	// rounds a second.
	Timing::Sleep(20000);
}

BPoint View::GetMousePoint()
{
	return nativeView->MousePoint();
}

int View::PointerModifiers()
{
	int held = nativeView->PointerModifiers();
	// A negative answer means the held keys are unknown; zero is a real answer, no modifier held.
	return held >= 0 ? held : curModifiers;
}

bool View::DragOut(BPoint where, const std::string& text, const std::string& xml)
{
	return nativeView->DragOut(where, text, xml);
}

int View::GetMouseButtons()
{
	return nativeView->MouseButtons();
}

int View::Width()
{
	return (int) Bounds().Width();
}

int View::Height()
{
	return (int) Bounds().Height();
}

Rectangle View::Bounds()
{
	return nativeView->Bounds();
}

long View::GetColorSpace()
{
	return Platform::Current().ScreenColorSpace();
}
