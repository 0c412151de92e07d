#include "TarnwickWind.h"

#include "Keys.h"
#include "Platform.h"
#include "ScreenFit.h"
#include "TarnwickApp.h"
#include "TarnwickView.h"
#include "WindowDirector.h"
#include "sources/DocumentSource.h"
#include "system/Preferences.h"

#include <climits>
#include <cstdlib>
#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

const Rectangle TarnwickWind::frameRect(40, 60, 620, 660);

TarnwickWind::TarnwickWind() : Window(frameRect, "")
{
}

void TarnwickWind::ShowBuilt()
{
	// Counted only once it is whole: a window that failed to build must
	// not quit the application as it goes.
	if (auto* app = dynamic_cast<TarnwickApp*>(Application::Current()))
		app->WindowOpening(this);
	Show();
}

TarnwickWind::TarnwickWind(DocumentSource* source) : TarnwickWind()
{
	// Worked out here rather than read back from the window: on the desktop
	// a size asked for shows in Frame() only once the window system has
	// confirmed it.
	Rectangle frame = frameRect;
	Rectangle saved = Prefs()->GetRectPref("defaultWindFrame");
	if (saved.IsValid())
		frame = saved;
	// Saved on screens that may have gone: narrowed or shortened to fit,
	// or brought back onto the screen when it lies off every monitor.
	Rectangle screen = Platform::Current().ScreenFrame();
	Rectangle fitted = ScreenFit::Frame(frame, Platform::Current().MonitorFrames(), screenMargin);
	bool savedFrameFitted = saved.IsValid() && fitted != frame;
	frame = fitted;
	// A document that keeps its own place opens there (the director sets
	// it); the others step down and across from the last one.
	if (!WindowDirector::HasStoredPosition(source)) {
		if (auto* app = dynamic_cast<TarnwickApp*>(Application::Current()))
			frame = app->Cascade().Place(frame, screen);
	}
	SetFrame(frame);
	Init(source);
	// The settings keep what they had, and so does the document.
	if (savedFrameFitted)
		director->FrameFittedToScreen(frame);
	String path = source->DocumentPath();
	char resolved[PATH_MAX];
	if (!path.empty() && realpath(path.c_str(), resolved))
		openedFile = resolved;
	ShowBuilt();
}

TarnwickWind::~TarnwickWind()
{
	director.reset();
	// Nothing reaches the view once it is gone.
	if (NativeView* native = FindView("TarnwickView"))
		native->SetView(nullptr);
	view.reset();
	if (auto* app = dynamic_cast<TarnwickApp*>(Application::Current()))
		app->WindowClosing(this);
}

void TarnwickWind::Init(DocumentSource* source)
{
	auto* native = new NativeView(Bounds(), "TarnwickView", NativeView::followAllSides,
	                              NativeView::willDraw | NativeView::frameEvents);
	AddChild(native);
	MakeFocus(native);
	view = std::make_unique<TarnwickView>(native);
	director = std::make_unique<WindowDirector>(source, view.get(), this);
	view->SetDirector(director.get());
	ShowDocumentState();
}

void TarnwickWind::ShowDocumentState()
{
	if (!director)
		return;
	// Saving may give a new document its name, so the title is read again.
	string_slice name = director->GetDocSource()->GetWindowTitle();
	std::string title(name.begin(), name.length());
	if (title != Title())
		SetTitle(title);
	bool dirty = director->IsDirty();
	if (dirty != IsEdited())
		SetEdited(dirty);
}

void TarnwickWind::SetFrame(Rectangle frame)
{
	MoveTo(frame.left, frame.top);
	ResizeTo(frame.Width(), frame.Height());
}

void TarnwickWind::DispatchMessage(BMessage* message)
{
	if (message->what == showLinkTarget) {
		Activate();
		std::string fragment;
		bool named = message->FindString("fragment", &fragment);
		if (director)
			director->GoToLinkedPlace(named ? &fragment : nullptr);
		return;
	}
	// Command keys other than close and quit are the director's: it saves,
	// undoes, copies and runs the menu's key bindings.
	if (message->what == SystemMessage::keyDown &&
	    (message->Int32Or("modifiers", 0) & Keys::commandModifier)) {
		std::string bytes;
		message->FindString("bytes", &bytes);
		char first = bytes.empty() ? 0 : bytes[0];
		if (!bytes.empty() && first != 'Q' && first != 'W' && first != 'q' && first != 'w') {
			if (NativeView* target = FindView("TarnwickView"))
				target->KeyDown(bytes.data(), (int) bytes.size());
		}
	}
	Window::DispatchMessage(message);
	// Every change, undo, redo and save comes through a message.
	ShowDocumentState();
}

bool TarnwickWind::QuitRequested()
{
	return !director || director->CloseRequested();
}

void TarnwickWind::FrameMoved(BPoint leftTop)
{
	FrameChanged();
}

void TarnwickWind::FrameResized(float width, float height)
{
	FrameChanged();
}

void TarnwickWind::FrameChanged()
{
	if (director)
		director->FrameChanged(Frame());
}

void TarnwickWind::ScreenChanged(const Rectangle& screenFrame, long colorSpace)
{
	if (director)
		director->ScreenChanged();
}
