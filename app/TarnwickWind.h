#pragma once

#include "Window.h"

#include <memory>
#include <mutex>
#include <string>

class DocumentSource;
class TarnwickView;
class WindowDirector;

// The window of one open document: its view and its director, for the
// window's whole life. It closes through the director's close question and
// tells the application when it goes.
class TarnwickWind : public Window {
public:
	// Where a window opens when neither the settings nor the document say.
	static const Rectangle frameRect;
	// Kept free at the right and bottom edges of the screen.
	static constexpr int screenMargin = 6;
	// A link led to this window's document: it comes forward and goes to
	// the "fragment" the message holds, if any.
	static constexpr uint32_t showLinkTarget = MessageCode("Lnk>");

	// Takes the source; placed by the settings, fitted to the screen and
	// shown. A document recovered from the copy recoveredStem names counts
	// as unsaved from the start and keeps that copy as its own.
	explicit TarnwickWind(DocumentSource* source, const std::string& recoveredStem = std::string());
	~TarnwickWind() override;

	// Closes as the user would: a dirty document is asked about first.
	void RequestClose() { PostQuitRequest(); }
	void SetFrame(Rectangle frame);
	WindowDirector* GetDirector() const { return director.get(); }
	// The real path of the window's file, empty for a new document; it
	// changes when the document is saved under another name. Any thread
	// may read it while the window exists.
	std::string OpenedFile() const;
	TarnwickView* GetView() const { return view.get(); }

protected:
	// Only the native window; the subclass calls Init itself.
	TarnwickWind();
	// With layOutInSlices the first frame waits only for the first view's
	// layout; the rest follows between the window's messages.
	void Init(DocumentSource* source, bool layOutInSlices = false);
	// Shows the finished window; from then on its closing counts.
	void ShowBuilt();

	void DispatchMessage(BMessage* message) override;
	bool QuitRequested() override;
	void FrameMoved(BPoint leftTop) override;
	void FrameResized(float width, float height) override;
	void ScreenChanged(const Rectangle& screenFrame, long colorSpace) override;
	// Every move or resize: the frame goes into the document.
	virtual void FrameChanged();

private:
	// The title follows the document's name, the mark its unsaved changes.
	void ShowDocumentState();
	// Text or files another program dropped on the window.
	void ReceiveDrop(BMessage* message);
	// Answers Autosaver::writeCopy: a copy of the document while it has
	// unsaved changes, none once it has not.
	void KeepRecoveryCopy(int64_t generation);
	void DropRecoveryCopy(int64_t generation);
	void FollowFile();

	mutable std::mutex openedFileMutex;
	std::string openedFile;
	// The source's path as openedFile was last worked out from it.
	std::string followedPath;
	// The copy's name in the recovery folder, empty while there is none.
	std::string recoveryStem;

	// The view goes after the director that draws on it.
	std::unique_ptr<TarnwickView> view;
	std::unique_ptr<WindowDirector> director;
};
