/*
 * Simulates a window whose state sits behind its own mutex and whose changes become messages in
 * the window's queue. Methods that change state and post do so in two steps, because Post takes
 * the same non-recursive mutex; it drops the message once Close has run. A global registry with a
 * separate mutex maps serials to living peers, and since the destructor needs that mutex, a peer
 * can't vanish while WithPeer works on it. Reads of the buttons are counted, so the number an
 * injected pointer event returns can be compared with later counts to learn whether the change was
 * seen.
 */
#include "HeadlessWindowPeer.h"

#include "CairoCanvas.h"
#include "app/MessageCode.h"
#include "app/Window.h"

#include <map>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Never destroyed: a window's thread may still be ending when the program
// exits.
std::mutex& peersMutex = *new std::mutex;
std::map<int, HeadlessWindowPeer*>& peers = *new std::map<int, HeadlessWindowPeer*>;
int lastSerial = 0;

int Register(HeadlessWindowPeer* peer)
{
	std::lock_guard<std::mutex> guard(peersMutex);
	// Incremented before use, so the first peer gets 1, and an erased number doesn't come back.
	peers[++lastSerial] = peer;
	return lastSerial;
}

}  // namespace

// Width and height are distances between inclusive edges: a frame from 0 to 99 has width 99 and
// needs 100 pixels.
HeadlessWindowPeer::HeadlessWindowPeer(Window* window, const Rectangle& frame, const std::string& title, Look look)
	: window(window), frame(frame), title(title), look(look), serial(Register(this)),
	  frontBuffer(std::make_unique<CairoCanvas>((int) frame.Width() + 1, (int) frame.Height() + 1))
{
}

HeadlessWindowPeer::~HeadlessWindowPeer()
{
	std::lock_guard<std::mutex> guard(peersMutex);
	peers.erase(serial);
}

std::vector<int> HeadlessWindowPeer::Serials()
{
	std::lock_guard<std::mutex> guard(peersMutex);
	std::vector<int> serials;
	// The map is walked in key order and serials only grow, so the oldest peer comes first.
	for (const auto& entry : peers)
		serials.push_back(entry.first);
	return serials;
}

bool HeadlessWindowPeer::WithPeer(int serial, const std::function<void(HeadlessWindowPeer&)>& function)
{
	std::lock_guard<std::mutex> guard(peersMutex);
	auto found = peers.find(serial);
	if (found == peers.end())
		return false;
	// The registry stays locked during the call, so the function must not create or destroy a
	// peer, or call Serials or WithPeer, on pain of deadlock.
	function(*found->second);
	return true;
}

long HeadlessWindowPeer::ButtonPolls() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return buttonPolls;
}

void HeadlessWindowPeer::Post(const BMessage& message)
{
	// Held while posting, so that a window being closed is not reached.
	std::lock_guard<std::mutex> guard(mutex);
	if (!closed)
		window->PostMessage(message);
}

void HeadlessWindowPeer::Show()
{
	bool first;
	Rectangle bounds;
	{
		std::lock_guard<std::mutex> guard(mutex);
		// True whenever the window was hidden, so a Show after Hide asks for a full repaint again,
		// while a second Show in a row posts nothing.
		first = !shown;
		shown = true;
		// Moved to the origin, because the update is in the window's own coordinates: 100 to 299
		// becomes 0 to 199.
		bounds = frame.OffsetToCopy(0, 0);
	}
	if (first) {
		BMessage update(SystemMessage::update);
		update.AddRect("frame", bounds);
		Post(update);
	}
}

void HeadlessWindowPeer::Hide()
{
	std::lock_guard<std::mutex> guard(mutex);
	shown = false;
}

void HeadlessWindowPeer::SetTitle(const std::string& newTitle)
{
	std::lock_guard<std::mutex> guard(mutex);
	title = newTitle;
}

void HeadlessWindowPeer::SetEdited(bool isEdited)
{
	std::lock_guard<std::mutex> guard(mutex);
	edited = isEdited;
}

void HeadlessWindowPeer::SetLook(Look newLook)
{
	std::lock_guard<std::mutex> guard(mutex);
	look = newLook;
}

Rectangle HeadlessWindowPeer::Frame() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return frame;
}

void HeadlessWindowPeer::MoveTo(float left, float top)
{
	{
		std::lock_guard<std::mutex> guard(mutex);
		if (frame.left == left && frame.top == top)
			return;
		frame.OffsetTo(left, top);
	}
	BMessage moved(SystemMessage::windowMoved);
	moved.AddPoint("where", BPoint(left, top));
	Post(moved);
}

void HeadlessWindowPeer::ResizeTo(float width, float height)
{
	{
		std::lock_guard<std::mutex> guard(mutex);
		if (frame.Width() == width && frame.Height() == height)
			return;
		frame.right = frame.left + width;
		frame.bottom = frame.top + height;
	}
	// Done before posting, so that the window finds the buffer at its new size when it handles the
	// messages.
	static_cast<CairoCanvas&>(*frontBuffer).Resize((int) width + 1, (int) height + 1);
	BMessage resized(SystemMessage::windowResized);
	resized.AddFloat("width", width);
	resized.AddFloat("height", height);
	Post(resized);
	BMessage update(SystemMessage::update);
	update.AddRect("frame", Rectangle(0.0f, 0.0f, width, height));
	Post(update);
}

void HeadlessWindowPeer::Invalidate(const Rectangle& area)
{
	std::lock_guard<std::mutex> guard(mutex);
	// Counts calls, while the region merges their areas; TakeInvalidated empties the region but
	// leaves this count alone.
	++invalidated;
	invalidatedArea.Include(area);
}

void HeadlessWindowPeer::InvalidateRegion(const BRegion& area)
{
	std::lock_guard<std::mutex> guard(mutex);
	++invalidated;
	invalidatedArea.Include(area);
}

BRegion HeadlessWindowPeer::TakeInvalidated()
{
	std::lock_guard<std::mutex> guard(mutex);
	BRegion area = std::move(invalidatedArea);
	// A moved-from object has no promised content, so the region is emptied explicitly.
	invalidatedArea.MakeEmpty();
	return area;
}

BPoint HeadlessWindowPeer::MousePoint() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return mousePoint;
}

int HeadlessWindowPeer::MouseButtons() const
{
	std::lock_guard<std::mutex> guard(mutex);
	// Counted under the lock that guards the buttons: if InjectMouseDown returned 7, a count of 8
	// means the window has read that press or something newer.
	++buttonPolls;
	return mouseButtons;
}

int HeadlessWindowPeer::PointerModifiers() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return pointerModifiers;
}

void HeadlessWindowPeer::InjectModifiers(int modifiers)
{
	std::lock_guard<std::mutex> guard(mutex);
	pointerModifiers = modifiers;
}

void HeadlessWindowPeer::TrackingPaused()
{
	std::lock_guard<std::mutex> guard(mutex);
	// Once this exceeds the number a pointer event returned, a tracking loop has read the change
	// and then run out of work.
	pollsAtLastPause = buttonPolls;
}

long HeadlessWindowPeer::PollsAtLastPause() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return pollsAtLastPause;
}

void HeadlessWindowPeer::Close()
{
	std::lock_guard<std::mutex> guard(mutex);
	// Taking the lock waits for a Post under way; after that, Post no longer touches the window
	// pointer.
	closed = true;
	shown = false;
}

long HeadlessWindowPeer::InjectMouseDown(BPoint where, int buttons, int clicks, int modifiers)
{
	long polls;
	{
		std::lock_guard<std::mutex> guard(mutex);
		mousePoint = where;
		mouseButtons = buttons;
		pointerModifiers = modifiers;
		polls = buttonPolls;
	}
	BMessage down(SystemMessage::mouseDown);
	down.AddPoint("where", where);
	down.AddInt32("buttons", buttons);
	// Without a positive count the field is left out, not sent as zero.
	if (clicks > 0)
		down.AddInt32("clicks", clicks);
	down.AddInt32("modifiers", modifiers);
	Post(down);
	return polls;
}

long HeadlessWindowPeer::InjectMouseMoved(BPoint where)
{
	int buttons;
	long polls;
	{
		std::lock_guard<std::mutex> guard(mutex);
		mousePoint = where;
		// The buttons of the last press still count as held, so a move between press and release
		// is a drag.
		buttons = mouseButtons;
		polls = buttonPolls;
	}
	BMessage moved(SystemMessage::mouseMoved);
	moved.AddPoint("where", where);
	moved.AddInt32("buttons", buttons);
	moved.AddInt32("transit", NativeView::insideView);
	Post(moved);
	return polls;
}

long HeadlessWindowPeer::InjectMouseUp(BPoint where)
{
	long polls;
	{
		std::lock_guard<std::mutex> guard(mutex);
		mousePoint = where;
		// One release lets go of every button, even if the press named several; the modifiers stay
		// as they were.
		mouseButtons = 0;
		polls = buttonPolls;
	}
	BMessage up(SystemMessage::mouseUp);
	up.AddPoint("where", where);
	Post(up);
	return polls;
}

void HeadlessWindowPeer::InjectKey(const std::string& bytes, int modifiers)
{
	BMessage key(SystemMessage::keyDown);
	key.AddString("bytes", bytes);
	// The cast keeps bytes above 127 positive: "é" in UTF-8 gives 195 and 169, even where char is
	// signed.
	for (char byte : bytes)
		key.AddInt32("byte", (unsigned char) byte);
	key.AddInt32("modifiers", modifiers);
	Post(key);
}

void HeadlessWindowPeer::InjectTextDrop(BPoint where, const std::string& text)
{
	BMessage drop(SystemMessage::textDropped);
	drop.AddPoint("where", where);
	drop.AddString("text", text);
	Post(drop);
}

void HeadlessWindowPeer::InjectFilesDrop(BPoint where, const std::vector<std::string>& paths)
{
	BMessage drop(SystemMessage::filesDropped);
	drop.AddPoint("where", where);
	// The paths repeat one field in a single message, so several files arrive as one drop; an
	// empty list still posts it.
	for (const std::string& path : paths)
		drop.AddString("refs", path);
	Post(drop);
}

void HeadlessWindowPeer::InjectResize(float width, float height)
{
	// Shares the program's own path, so a resize to the current size posts nothing.
	ResizeTo(width, height);
}

void HeadlessWindowPeer::InjectCloseRequest()
{
	// Merely asks: the peer keeps accepting events until Close is called.
	Post(BMessage(SystemMessage::quitRequested));
}

std::string HeadlessWindowPeer::Title() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return title;
}

bool HeadlessWindowPeer::IsEdited() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return edited;
}

bool HeadlessWindowPeer::IsShown() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return shown;
}

WindowPeer::Look HeadlessWindowPeer::GetLook() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return look;
}

void HeadlessWindowPeer::Activate()
{
	std::lock_guard<std::mutex> guard(mutex);
	// Counts each call, even when the window is hidden or already in front.
	activated++;
}

int HeadlessWindowPeer::ActivateCount() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return activated;
}

int HeadlessWindowPeer::InvalidateCount() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return invalidated;
}
