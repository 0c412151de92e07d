#pragma once

#include "HeadlessFileChooser.h"
#include "HeadlessWindowPeer.h"
#include "ScriptedAlerts.h"
#include "app/Platform.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The window system without a display: windows in memory with their real
// threads, a screen of a given size, an in-memory clipboard, links
// recorded instead of opened, and alerts answered from a script.
class HeadlessPlatform : public Platform {
public:
	HeadlessPlatform(int screenWidth = 1280, int screenHeight = 1024);

	std::shared_ptr<const FontFace> ResolveFont(const char* family, int size, int style) override;
	std::unique_ptr<Canvas> CreateCanvas(int pixelWidth, int pixelHeight) override;
	std::unique_ptr<WindowPeer> CreateWindowPeer(Window* window, const Rectangle& frame, const std::string& title,
	                                             WindowPeer::Look look) override;
	Rectangle ScreenFrame() override;
	int RunApplication(Application& application, int argc, char** argv) override;
	void QuitApplication() override;
	void CopyToClipboard(const std::string& xml, const std::string& text) override;
	std::string GetClipboardText() override;
	std::string GetClipboardXML() override;
	bool ShowURI(const std::string& uri, std::string* error) override;
	std::vector<std::string> ChooseFiles(const FileChoice& choice) override { return chooser.Run(choice); }
	bool WritePDF(PrintJob& job, const PaperSize& paper, const std::function<bool(const char*, size_t)>& write,
	              std::string* error) override;
	// The print dialog here takes the next answer queued: a PDF file on A4
	// paper to print into, or, with none, Cancel.
	PrintOutcome Print(PrintJob& job, std::string* error) override;
	void QueuePrintAnswer(const std::string& pdfPath);
	// The title of each job the print dialog was asked to print, and where
	// it went ("cancel" when nowhere).
	std::vector<std::string> PrintRequests() const;
	SpellChecker* GetSpellChecker() override { return spellChecker.get(); }

	// The caller's side.
	static HeadlessWindowPeer& PeerOf(Window* window);
	void SetScreenSize(int width, int height);
	// Spelling is checked only once a checker is given (the program gives
	// Enchant's; tests that check no spelling give none).
	void SetSpellChecker(std::unique_ptr<SpellChecker> checker) { spellChecker = std::move(checker); }
	// What the clipboard holds under a type ("text/xml", "text/plain").
	std::string ClipboardData(const std::string& type) const;
	// Another program puts plain text on the clipboard.
	void SetClipboardText(const std::string& text);
	// Another program puts XML on the clipboard, as "text/xml" only.
	void SetClipboardXML(const std::string& xml);
	std::vector<std::string> OpenedURIs() const;
	ScriptedAlerts& Alerts() { return alerts; }
	HeadlessFileChooser& FileChooser() { return chooser; }
	// The recent list is kept in memory, newest first; files that are gone
	// are left out when it is read, as the desktop does.
	void AddRecentFile(const std::string& path) override;
	std::vector<std::string> RecentFiles(size_t most) override;
	// Waits until the application has handled its start-up files and
	// ReadyToRun, or has quit; true when it is running.
	bool WaitUntilStarted();
	// True once the running application has quit, until it runs again.
	bool HasQuit() const;

private:
	mutable std::mutex mutex;
	std::vector<std::string> printAnswers;
	std::vector<std::string> printRequests;
	std::condition_variable quitChanged;
	bool quit = false;
	bool started = false;
	bool ended = false;
	int screenWidth;
	int screenHeight;
	std::map<std::string, std::string> clipboard;
	std::vector<std::string> openedURIs;
	ScriptedAlerts alerts;
	HeadlessFileChooser chooser;
	std::vector<std::string> recent;
	std::unique_ptr<SpellChecker> spellChecker;
};
