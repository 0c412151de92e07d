#include "TarnwickWind.h"

#include "Autosaver.h"
#include "ExitKeeper.h"
#include "foundation/DisplayableException.h"
#include "Keys.h"
#include "Platform.h"
#include "ScreenFit.h"
#include "TarnwickApp.h"
#include "TarnwickView.h"
#include "WindowDirector.h"
#include "sources/DocumentSource.h"
#include "sources/RecoveryFolder.h"
#include "system/Preferences.h"

#include <climits>
#include <cstdlib>
#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

Autosaver* TheAutosaver()
{
	auto* app = dynamic_cast<TarnwickApp*>(Application::Current());
	return app ? app->GetAutosaver() : nullptr;
}

}  // namespace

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
	if (Autosaver* autosaver = TheAutosaver())
		autosaver->Add(this);
	Show();
}

TarnwickWind::TarnwickWind(DocumentSource* source, const std::string& recoveredStem) : TarnwickWind()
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
	Init(source, true);
	// The settings keep what they had, and so does the document.
	if (savedFrameFitted)
		director->FrameFittedToScreen(frame);
	if (!recoveredStem.empty()) {
		director->MarkUnsaved();
		recoveryStem = recoveredStem;
		ShowDocumentState();
	}
	FollowFile();
	ShowBuilt();
}

void TarnwickWind::FollowFile()
{
	String path = director->GetDocSource()->DocumentPath();
	followedPath.assign(path.data(), path.length());
	char resolved[PATH_MAX];
	std::string real = !path.empty() && realpath(path.c_str(), resolved) ? resolved : "";
	// Opened, saved under another name or saved for the first time.
	if (!real.empty() && !director->GetDocSource()->IsNewDocument())
		Platform::Current().AddRecentFile(real);
	std::lock_guard<std::mutex> guard(openedFileMutex);
	openedFile = real;
}

std::string TarnwickWind::OpenedFile() const
{
	std::lock_guard<std::mutex> guard(openedFileMutex);
	return openedFile;
}

TarnwickWind::~TarnwickWind()
{
	// Closed, the document is saved or its changes were given up.
	if (Autosaver* autosaver = TheAutosaver()) {
		autosaver->Remove(this);
		if (!recoveryStem.empty())
			autosaver->QueueRemove(this, 0, recoveryStem);
	}
	// The last window's closing ends the program: its document and trees
	// are left for the process's end rather than taken down node by node.
	auto* tarnwick = dynamic_cast<TarnwickApp*>(Application::Current());
	if (ExitKeeper::Allowed() && tarnwick && tarnwick->IsLastWindow(this))
		ExitKeeper::Keep(std::move(director));
	director.reset();
	// Nothing reaches the view once it is gone.
	if (NativeView* native = FindView("TarnwickView"))
		native->SetView(nullptr);
	view.reset();
	if (auto* app = dynamic_cast<TarnwickApp*>(Application::Current()))
		app->WindowClosing(this);
}

void TarnwickWind::Init(DocumentSource* source, bool layOutInSlices)
{
	auto* native = new NativeView(Bounds(), "TarnwickView", NativeView::followAllSides,
	                              NativeView::willDraw | NativeView::frameEvents);
	AddChild(native);
	MakeFocus(native);
	view = std::make_unique<TarnwickView>(native);
	director = std::make_unique<WindowDirector>(source, view.get(), this, layOutInSlices);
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
	// Saved under another name: links and the open windows' list follow.
	String path = director->GetDocSource()->DocumentPath();
	if (followedPath.compare(0, std::string::npos, path.data(), path.length()) != 0)
		FollowFile();
}

void TarnwickWind::KeepRecoveryCopy(int64_t generation)
{
	Autosaver* autosaver = TheAutosaver();
	if (!autosaver)
		return;
	if (!director || !director->IsDirty()) {
		DropRecoveryCopy(generation);
		return;
	}
	DocumentSource* source = director->GetDocSource();
	std::string xml;
	try {
		// A message that comes meanwhile (a key) goes first: the copy is
		// made at the next rest.
		if (!source->RecoveryXML(&xml, [this] { return CountQueued() > 0; }))
			return;
	}
	catch (const DisplayableException&) {
		autosaver->Settled(this, generation);
		return;
	}
	if (recoveryStem.empty())
		recoveryStem = RecoveryFolder::NewStem();
	string_slice title = source->GetWindowTitle();
	String path = source->DocumentPath();
	autosaver->QueueWrite(this, generation, recoveryStem, std::string(title.begin(), title.length()),
	                      std::string(path.data(), path.length()), std::move(xml));
}

void TarnwickWind::DropRecoveryCopy(int64_t generation)
{
	Autosaver* autosaver = TheAutosaver();
	if (!autosaver)
		return;
	if (recoveryStem.empty()) {
		autosaver->Settled(this, generation);
		return;
	}
	autosaver->QueueRemove(this, generation, recoveryStem);
	recoveryStem.clear();
}

void TarnwickWind::SetFrame(Rectangle frame)
{
	MoveTo(frame.left, frame.top);
	ResizeTo(frame.Width(), frame.Height());
}

void TarnwickWind::DispatchMessage(BMessage* message)
{
	if (message->what == Autosaver::writeCopy) {
		int64_t asked = 0;
		message->FindInt64("generation", &asked);
		KeepRecoveryCopy(asked);
		return;
	}
	if (message->what == showLinkTarget) {
		Activate();
		std::string fragment;
		bool named = message->FindString("fragment", &fragment);
		if (director)
			director->GoToLinkedPlace(named ? &fragment : nullptr);
		return;
	}
	// What the drop changed is drawn as the message ends.
	if (message->what == SystemMessage::textDropped || message->what == SystemMessage::filesDropped ||
	    message->what == SystemMessage::dragMovedOut)
		ReceiveDrop(message);
	// Command keys other than close and quit are the director's: it saves,
	// undoes, copies and runs the menu's key bindings.
	if (message->what == SystemMessage::keyDown && (message->Int32Or("modifiers", 0) & Keys::commandModifier)) {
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
	if (Autosaver* autosaver = TheAutosaver()) {
		autosaver->Touched(this);
		// Saved, or undone back to what was saved: the copy is not needed.
		if (!recoveryStem.empty() && director && !director->IsDirty())
			DropRecoveryCopy(-1);
	}
}

void TarnwickWind::ReceiveDrop(BMessage* message)
{
	if (!director)
		return;
	if (message->what == SystemMessage::dragMovedOut) {
		director->DragMovedOut();
		return;
	}
	BPoint where;
	message->FindPoint("where", &where);
	// The view's point: the drop lands where the pointer was over it.
	if (NativeView* target = FindView("TarnwickView"))
		where = where - target->Frame().LeftTop();
	if (message->what == SystemMessage::textDropped) {
		std::string text;
		message->FindString("text", &text);
		String dropped(string_slice(text.data(), (unsigned int) text.size()));
		// Its own copy: the text outlives the message in the document.
		dropped.detach();
		director->DropText(where, dropped);
		return;
	}
	std::vector<std::string> paths;
	std::string path;
	for (int i = 0; message->FindString("refs", &path, i); ++i)
		paths.push_back(path);
	director->DropFiles(paths);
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
