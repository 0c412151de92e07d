/*
 * Keeps a registry of the existing windows and, for each window, passes its messages on to its
 * child views. Drawing by the views gathers as a region in each child, and FlushDrawing hands
 * these regions to the peer after every dispatched message. The registry is shared by all window
 * threads and is read and changed under registryMutex. Other threads reach a window through
 * PostIfOpen, which checks that it is still listed.
 */
#include "Window.h"

#include "Keys.h"
#include "Platform.h"
#include "foundation/InternalException.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Never destroyed: a window's thread may still be ending when the program
// exits.
std::mutex& registryMutex = *new std::mutex;
// Signalled when a window leaves the registry; WaitForNoWindows waits on it.
std::condition_variable& registryChanged = *new std::condition_variable;
std::vector<Window*>& registry = *new std::vector<Window*>;

bool IsPointerMessage(const BMessage& message)
{
	// Presses are not included, so a queued mouseDown survives ConsumeMouseMessages.
	return message.what == SystemMessage::mouseMoved || message.what == SystemMessage::mouseUp;
}

}  // namespace

Window::Window(const Rectangle& frame, const std::string& title, Look look) : Looper("w>" + title), title(title)
{
	// The peer is created before the window is listed, so another thread cannot find a window that
	// has yet to get its peer.
	peer = Platform::Current().CreateWindowPeer(this, frame, title, look);
	std::lock_guard<std::mutex> guard(registryMutex);
	registry.push_back(this);
}

Window::~Window()
{
	// The views were attached to the peer's front buffer in AddChild, so they go before the peer
	// does.
	children.clear();
	if (peer)
		peer->Close();
	peer.reset();
	std::lock_guard<std::mutex> guard(registryMutex);
	// Removal under the lock comes before the Looper base is destroyed, so a listed window can
	// still take PostMessage or answer IsIdle while another thread holds the lock.
	registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
	registryChanged.notify_all();
}

bool Window::PostIfOpen(Window* window, const BMessage& message)
{
	// A window leaves the registry before it is destroyed.
	std::lock_guard<std::mutex> guard(registryMutex);
	if (std::find(registry.begin(), registry.end(), window) == registry.end())
		return false;
	// Posting with the lock still held keeps the window from leaving the registry between the
	// search and the post.
	window->PostMessage(message);
	return true;
}

Window* Window::OfCurrentThread()
{
	// Held, the lock keeps every window of the registry from being
	// destroyed; the one found can only go on its own thread, this one.
	std::lock_guard<std::mutex> guard(registryMutex);
	for (Window* window : registry) {
		if (window->IsLooperThread())
			return window;
	}
	return nullptr;
}

int Window::CountWindows()
{
	std::lock_guard<std::mutex> guard(registryMutex);
	return (int) registry.size();
}

std::vector<Window*> Window::AllWindows()
{
	std::lock_guard<std::mutex> guard(registryMutex);
	// The caller gets a copy, and its pointers may outlive their windows once the lock is
	// released; PostIfOpen checks such a pointer before using it.
	return registry;
}

bool Window::AllIdle()
{
	// A window leaves the registry before its looper part is destroyed.
	std::lock_guard<std::mutex> guard(registryMutex);
	for (Window* window : registry) {
		if (!window->IsIdle())
			return false;
	}
	return true;
}

bool Window::WaitForNoWindows(std::chrono::milliseconds limit)
{
	std::unique_lock<std::mutex> guard(registryMutex);
	// The wait releases the mutex, which lets closing windows remove themselves. The condition is
	// tested first, so with no windows it returns at once.
	return registryChanged.wait_for(guard, limit, [] { return registry.empty(); });
}

void Window::Show()
{
	hidden = false;
	peer->Show();
	Run();
}

void Window::Hide()
{
	hidden = true;
	peer->Hide();
}

void Window::SetTitle(const std::string& newTitle)
{
	title = newTitle;
	peer->SetTitle(newTitle);
}

void Window::SetEdited(bool isEdited)
{
	edited = isEdited;
	peer->SetEdited(isEdited);
}

void Window::SetLook(Look look)
{
	peer->SetLook(look);
}

void Window::Activate()
{
	peer->Activate();
}

Rectangle Window::Frame() const
{
	return peer->Frame();
}

Rectangle Window::Bounds() const
{
	Rectangle frame = peer->Frame();
	// A frame from (100, 50) to (500, 350) gives bounds from (0, 0) to (400, 300).
	return frame.OffsetToCopy(0, 0);
}

void Window::MoveTo(float left, float top)
{
	peer->MoveTo(left, top);
}

void Window::ResizeTo(float width, float height)
{
	// The children take the new size at once; their FrameResized hook runs when a windowResized
	// message is dispatched.
	peer->ResizeTo(width, height);
	for (auto& child : children)
		child->SetFrameSize(width, height);
}

void Window::AddChild(NativeView* view)
{
	children.emplace_back(view);
	view->AttachToWindow(this, &peer->FrontBuffer());
	Rectangle bounds = Bounds();
	view->SetFrameSize(bounds.Width(), bounds.Height());
	// The first view added gets the keyboard until MakeFocus names another.
	if (!focus)
		focus = view;
}

NativeView* Window::FindView(const std::string& name) const
{
	for (const auto& child : children) {
		if (child->Name() == name)
			return child.get();
	}
	return nullptr;
}

NativeView* Window::ChildAt(int index) const
{
	if (index < 0 || index >= (int) children.size())
		return nullptr;
	return children[(size_t) index].get();
}

NativeView* Window::ViewAt(BPoint where) const
{
	// Where children overlap, the one added first wins. A point outside all of them goes to the
	// first child, so the result is null only for a window without children.
	for (const auto& child : children) {
		if (child->Frame().Contains(where))
			return child.get();
	}
	return children.empty() ? nullptr : children.front().get();
}

void Window::ConsumeMouseMessages()
{
	RemoveQueued(IsPointerMessage);
}

void Window::DispatchMessage(BMessage* message)
{
	switch (message->what) {
		case SystemMessage::update: {
			Rectangle area;
			// An update without a frame redraws the whole content.
			if (!message->FindRect("frame", &area))
				area = Bounds();
			for (auto& child : children) {
				Rectangle part = area & child->Frame();
				// Children the area does not touch are skipped; the others get their part in their
				// own coordinates. For a child at left 100, a part starting at 120 starts at 20.
				if (part.IsValid())
					child->Draw(part.OffsetByCopy(-child->Frame().left, -child->Frame().top));
			}
			break;
		}
		case SystemMessage::mouseDown: {
			BPoint where;
			message->FindPoint("where", &where);
			if (NativeView* view = ViewAt(where))
				view->MouseDown(where - view->Frame().LeftTop());
			break;
		}
		case SystemMessage::mouseMoved: {
			BPoint where;
			message->FindPoint("where", &where);
			int transit = message->Int32Or("transit", NativeView::insideView);
			if (NativeView* view = ViewAt(where))
				view->MouseMoved(where - view->Frame().LeftTop(), transit, nullptr);
			break;
		}
		// A release needs no action here: a drag loop such as VMarginControl's watches the buttons
		// itself.
		case SystemMessage::mouseUp:
			break;
		case SystemMessage::keyDown: {
			std::string bytes;
			message->FindString("bytes", &bytes);
			int modifiers = message->Int32Or("modifiers", 0);
			if (modifiers & Keys::commandModifier) {
				// Command keys are shortcuts: only close and quit are the
				// window's; a subclass passes the others to its view.
				char key = bytes.empty() ? 0 : bytes[0];
				if (key == 'w' || key == 'W')
					PostQuitRequest();
				else if (key == 'q' || key == 'Q') {
					// Each window, this one included, is asked through its own queue and may
					// refuse. The list is a copy, so windows that have closed meanwhile are passed
					// over.
					for (Window* window : AllWindows())
						PostIfOpen(window, BMessage(SystemMessage::quitRequested));
				}
				break;
			}
			if (focus)
				focus->KeyDown(bytes.data(), (int) bytes.size());
			break;
		}
		case SystemMessage::windowMoved: {
			BPoint where;
			message->FindPoint("where", &where);
			FrameMoved(where);
			break;
		}
		case SystemMessage::windowResized: {
			float width = 0, height = 0;
			message->FindFloat("width", &width);
			message->FindFloat("height", &height);
			// All children have their new size before the window's hook runs, and their own hooks
			// come last, after the window has had its chance to rearrange things.
			for (auto& child : children)
				child->SetFrameSize(width, height);
			FrameResized(width, height);
			for (auto& child : children)
				child->FrameResized(width, height);
			break;
		}
		case SystemMessage::screenChanged: {
			Rectangle frame;
			message->FindRect("frame", &frame);
			ScreenChanged(frame, Platform::rgb32ColorSpace);
			break;
		}
		case SystemMessage::quitRequested:
			// FlushDrawing below still uses the children, so the window must still exist when Quit
			// returns.
			if (QuitRequested())
				Quit();
			break;
		// Other messages go to the focus view, or are dropped when there is none.
		default:
			if (focus)
				focus->MessageReceived(message);
			break;
	}
	FlushDrawing();
}

void Window::FlushDrawing()
{
	for (auto& child : children) {
		// Regions are in the child's coordinates and must be shifted by its position to match the
		// window's.
		BRegion area = child->TakeDrawnRegion();
		if (!area.IsEmpty())
			peer->InvalidateRegion(area.OffsetByCopy(child->Frame().left, child->Frame().top));
	}
}

void Window::Finished()
{
	// Takes the window's lock itself, because the flush touches the children's drawn regions.
	Lock();
	FlushDrawing();
	Unlock();
}
