#pragma once

#include "BPoint.h"
#include "BRegion.h"
#include "Message.h"
#include "Rectangle.h"
#include "foundation/string_slice.h"
#include "rgb_color.h"

#include <string>

class Bitmap;
class Font;
class NativeView;
class Shape;

// The drawing surface every draw operation receives, and the receiver of
// one window-system view's input events.
class View {
public:
	static constexpr int copyMode = 0;
	static constexpr int alphaMode = 10;
	// The font of a surface that was given none.
	static constexpr const char* defaultFamily = "DejaVu Sans";
	static constexpr int defaultSize = 12;

	explicit View(NativeView* nativeView);

	// Event hooks; the base versions do nothing (MessageReceived passes the
	// message to the view's default handling).
	virtual void Draw(Rectangle updateRect);
	virtual void MouseDown(int x, int y);
	virtual void KeyDown(string_slice key);
	virtual void MouseMoved(int transit);
	virtual void FrameResized(int width, int height);
	virtual void MessageReceived(Message* message);

	void MovePenTo(int x, int y);
	void MovePenTo(BPoint point);
	BPoint PenLocation() const;
	void SetHighColor(rgb_color color);
	void SetLowColor(rgb_color color);
	rgb_color HighColor() const;
	rgb_color LowColor() const;
	void SetFont(Font* font);
	void SetDrawingMode(int mode);
	void SetPenSize(int size);
	void ConstrainClippingRegion(BRegion* region);
	void PushState();
	void PopState();

	void DrawString(string_slice text);
	void DrawString(string_slice text, int x, int y);
	void ClearRect(Rectangle rect);
	void StrokeRect(Rectangle rect);
	void FillRect(Rectangle rect);
	// The wavy underline across the rectangle, two pixels high (see
	// Canvas::FillWave).
	void FillWave(Rectangle rect);
	void StrokeLine(BPoint from, BPoint to);
	void StrokeBezier(BPoint* points);
	void StrokeShape(Shape* shape);
	void FillShape(Shape* shape);
	void StrokeEllipse(Rectangle rect);
	void FillEllipse(Rectangle rect);
	void DrawBitmap(Bitmap* bitmap, Rectangle rect);
	// Moves what the rectangle shows by (dx, dy), ignoring the clip, as a
	// scroll does. False when the surface cannot move pixels: then the
	// destination must be drawn.
	bool MoveRect(Rectangle rect, int dx, int dy);
	void Sync();

	void Lock();
	void Unlock();
	void SendMessage(Message* message);
	void MouseTrackingPause();
	BPoint GetMousePoint();
	int GetMouseButtons();

	int Width();
	int Height();
	Rectangle Bounds();
	long GetColorSpace();

	int CurClicks() const { return curClicks; }
	void SetCurClicks(int clicks) { curClicks = clicks; }
	int CurModifiers() const { return curModifiers; }
	// The modifier keys held right now, for a gesture that reads them as it
	// goes: what the window system says, else those of the last event.
	int PointerModifiers();
	// Hands a drag that left the view to the window system (see
	// WindowPeer::DragOut).
	bool DragOut(BPoint where, const std::string& text, const std::string& xml);
	void SetCurModifiers(int modifiers) { curModifiers = modifiers; }

	NativeView* GetNativeView() const { return nativeView; }

protected:
	~View() = default;

private:
	NativeView* nativeView;
	int curClicks;
	int curModifiers;
};
