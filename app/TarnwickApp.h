#pragma once

#include "Application.h"
#include "Autosaver.h"
#include "WindowCascade.h"
#include "style/StyleScriptable.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class IntroDocWind;
class TarnwickWind;

// The editor: it opens each file it is given in a window of its own, shows
// the intro window when nothing was opened at start-up, makes new documents
// from the prototypes, and quits when its last window closes. Documents
// reach it as "app".
class TarnwickApp : public Application, public StyleScriptable {
public:
	static constexpr const char* appSignature = "application/x-vnd.Brannock.TarnwickII";

	TarnwickApp();
	// Waits for the windows to go, then writes the settings.
	~TarnwickApp() override;

	// Paths under "refs", opened from the last to the first; a file that
	// fails is reported and the others still open.
	void RefsReceived(BMessage* message) override;
	void ReadyToRun() override;
	// "NewDocument(NAME)" opens a new document made from the file NAME of
	// "Prototype Documents/", "NewMessage(NAME)" a new message;
	// "OpenDocuments()" asks for files in the file chooser and opens them.
	String FunctionCall(String function, String args, StyleScriptable* context) override;

	// Opens each file, from the last to the first, reporting those that
	// fail; with bringForwardOpen a file already open brings its window
	// forward instead. True when any window opened or came forward.
	bool OpenPaths(const std::vector<std::string>& paths, bool bringForwardOpen);
	// Opens a window on the file, by its type; raises when it cannot. A
	// file that may need more memory than there is opens only when the
	// user says so: null when not.
	TarnwickWind* OpenFile(const std::string& path);
	// A link leads to the XML document at the real path: its window comes
	// forward, or a new one opens on it, and goes to the place the link
	// names (with hasFragment), on its own thread. Runs on the thread of
	// the window whose link was clicked.
	void OpenLinkedDocument(const std::string& path, const std::string& fragment, bool hasFragment);
	// Shows the intro window, making it when it is not open.
	void NewFile();
	// Every document window reports here as it is made, and as it goes
	// (on its own thread); the last one to go quits the application.
	void WindowOpening(TarnwickWind* window);
	void WindowClosing(TarnwickWind* window);
	// Whether the window is the only one left: its closing quits.
	bool IsLastWindow(TarnwickWind* window);
	IntroDocWind* GetIntroWindow();
	// Where document windows without a place of their own open.
	WindowCascade& Cascade() { return cascade; }
	Autosaver* GetAutosaver() { return autosaver.get(); }

private:
	bool HasWindows();
	// Brings the window open on that file forward; false when there is none.
	bool BringForward(const std::string& path);
	// The intro window goes once a new document has its own window.
	void CloseIntroWindow();
	// Offers the copies of unsaved documents that a program which ended
	// without closing them left behind, one alert each.
	void OfferRecoveryCopies();

	IntroDocWind* introWindow = nullptr;
	// A file named was not opened because the user said so.
	bool declined = false;
	// The recent files the intro window was last given, by number from 1.
	std::vector<std::string> introRecent;
	// Windows that close at once all still exist while each reports, so
	// the application counts its own.
	std::set<TarnwickWind*> windows;
	WindowCascade cascade;
	std::unique_ptr<Autosaver> autosaver;
};
