#pragma once

#include "EnchantSpellChecker.h"
#include "GtkAlerts.h"
#include "app/Platform.h"

#include <string>

// The desktop: GTK 3 on X11 or Wayland. Made on the main thread, which then
// runs the GTK loop as the application thread.
class GtkPlatform : public Platform {
public:
	// False when no display can be opened.
	static bool CanOpenDisplay(int* argc, char*** argv);
	GtkPlatform();

	std::shared_ptr<const FontFace> ResolveFont(const char* family, int size, int style) override;
	std::unique_ptr<Canvas> CreateCanvas(int pixelWidth, int pixelHeight) override;
	std::unique_ptr<WindowPeer> CreateWindowPeer(Window* window, const Rectangle& frame, const std::string& title,
	                                             WindowPeer::Look look) override;
	Rectangle ScreenFrame() override;
	std::vector<Rectangle> MonitorFrames() override;
	int RunApplication(Application& application, int argc, char** argv) override;
	void QuitApplication() override;
	void CopyToClipboard(const std::string& xml, const std::string& text) override;
	std::string GetClipboardText() override;
	std::string GetClipboardXML() override;
	bool ShowURI(const std::string& uri, std::string* error) override;
	std::vector<std::string> ChooseFiles(const FileChoice& choice) override;
	bool WritePDF(PrintJob& job, const PaperSize& paper, const std::function<bool(const char*, size_t)>& write,
	              std::string* error) override;
	PrintOutcome Print(PrintJob& job, std::string* error) override;
	void AddRecentFile(const std::string& path) override;
	std::vector<std::string> RecentFiles(size_t most) override;
	SpellChecker* GetSpellChecker() override { return &spellChecker; }

	AlertHandler& Alerts() { return alerts; }
	// The application id GTK knows the program by, from its signature.
	static std::string ApplicationId(const std::string& signature);

private:
	GtkAlerts alerts;
	EnchantSpellChecker spellChecker;
};
