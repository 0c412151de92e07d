#pragma once

#include "Canvas.h"
#include "FileChoice.h"
#include "FontFace.h"
#include "PaperSize.h"
#include "PrintJob.h"
#include "Rectangle.h"
#include "SpellChecker.h"
#include "WindowPeer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Application;
class Window;

// What the program needs from the window system, implemented in platform/
// (the desktop and the headless one). Installed once at start-up.
class Platform {
public:
	// The one colour space of every screen and bitmap.
	static constexpr long rgb32ColorSpace = 8;

	virtual ~Platform() = default;

	// Installs a platform (not owned) and returns the previous one.
	static Platform* Install(Platform* platform);
	static bool IsInstalled();
	// Raises when none is installed.
	static Platform& Current();

	virtual std::shared_ptr<const FontFace> ResolveFont(const char* family, int size, int style) = 0;
	virtual std::unique_ptr<Canvas> CreateCanvas(int pixelWidth, int pixelHeight) = 0;
	virtual std::unique_ptr<WindowPeer> CreateWindowPeer(Window* window, const Rectangle& frame,
	                                                     const std::string& title, WindowPeer::Look look) = 0;
	// The work area of the screen (the primary monitor's).
	virtual Rectangle ScreenFrame() = 0;
	// The work area of every monitor, the primary's first.
	virtual std::vector<Rectangle> MonitorFrames() { return {ScreenFrame()}; }
	virtual long ScreenColorSpace() { return rgb32ColorSpace; }

	// Runs the application loop on the calling (main) thread: delivers the
	// files named in the arguments as one refs message, then ReadyToRun,
	// and returns the exit status once the application quits.
	virtual int RunApplication(Application& application, int argc, char** argv) = 0;
	// Ends the loop; callable from any thread.
	virtual void QuitApplication() = 0;

	virtual void CopyToClipboard(const std::string& xml, const std::string& text) = 0;
	// Plain text on the clipboard, or empty.
	virtual std::string GetClipboardText() = 0;
	// The clipboard's "text/xml", or empty when it offers none.
	virtual std::string GetClipboardXML() = 0;
	// Hands a URI to the desktop's handler for it; false with a reason when
	// that fails.
	virtual bool ShowURI(const std::string& uri, std::string* error) = 0;
	// Runs the file chooser for the calling window (modal to it) and waits:
	// the absolute paths picked, none when the user cancelled. A platform
	// without one picks nothing.
	virtual std::vector<std::string> ChooseFiles(const FileChoice& choice);
	// The desktop's list of recently used files: this program adds each
	// file it opens or saves (an absolute path), and reads back the most
	// recent of its own that still exist, newest first.
	virtual void AddRecentFile(const std::string& path);
	virtual std::vector<std::string> RecentFiles(size_t most);

	// Writes the job as a PDF document on paper of the size, handing its
	// bytes to write in order (false from it: they could not be written);
	// false with the reason when that fails.
	virtual bool WritePDF(PrintJob& job, const PaperSize& paper, const std::function<bool(const char*, size_t)>& write,
	                      std::string* error);
	enum class PrintOutcome { Printed, Cancelled, Failed };
	// Shows the desktop's print dialog for the calling window (modal to it)
	// and prints the job as the user asks there, waiting until it is
	// handed to the printer or called off; Failed with the reason when it
	// could not be printed.
	virtual PrintOutcome Print(PrintJob& job, std::string* error);
	// The spelling dictionaries, or null when the platform checks no
	// spelling; lives as long as the platform.
	virtual SpellChecker* GetSpellChecker() { return nullptr; }
};
