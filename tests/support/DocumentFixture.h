#pragma once

#include "HeadlessWindow.h"
#include "MemorySource.h"
#include "PlatformFixture.h"
#include "UserFolders.h"
#include "app/RenderDirector.h"
#include "dom/Element.h"
#include "dom/XMLStringWriter.h"
#include "style/CompositeStylesheet.h"
#include "style/DOMEditStylesheet.h"
#include "system/Preferences.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The fixed-metric test font: at 16 px every character and space is 8 px
// wide, the ascent 11 and a line 13.
inline constexpr const char* testFontStyle =
	"<element name='#default' font-family='Tarnwick Test Fixed' font-size='16px' color='black'/>";

// The source tree, where the shipped stylesheets, fonts and documents are.
inline std::string SourceDir()
{
	const char* dir = getenv("TARNWICK_SOURCE_DIR");
	return dir ? dir : "";
}

// A page of paragraphs, each long enough to fill a line or two of a window.
inline std::string Paragraphs(int count)
{
	std::string body;
	for (int i = 0; i < count; i++)
		body += "<p>A paragraph long enough to fill a line or two of the window.</p>";
	return "<html><body>" + body + "</body></html>";
}

// A document in memory shown by a director without a window of its own,
// under the fixed test font and the entries a test gives, or under the
// shipped stylesheets:
//   UseFixedFont("<element name='p' display='block'/>");
//   ShowDocument("<doc><p>text</p></doc>", 400);
template <class PlatformType = HeadlessPlatform, class DirectorType = RenderDirector>
class DocumentFixture : public PlatformFixture<PlatformType> {
protected:
	static constexpr const char* baseStyles = testFontStyle;
	// What the window title and the alerts call the document.
	static constexpr const char* documentTitle = "test";

	~DocumentFixture() override
	{
		director.reset();
		source.reset();
		stylesheet.reset();
		styleSource.reset();
		if (shippedFolders)
			CompositeStylesheet::ForgetStatics();
	}

	// A stylesheet of the test font and the entries given.
	void UseFixedFont(const std::string& entries)
	{
		UseStylesheet(std::string("<stylesheet>") + testFontStyle + entries + "</stylesheet>");
	}
	// A stylesheet of exactly this text.
	void UseStylesheet(const std::string& text)
	{
		director.reset();
		styleSource = std::make_unique<MemorySource>(text);
		stylesheet = std::make_unique<DOMEditStylesheet>(styleSource->GetDocument());
	}
	// The shipped stylesheet of the root element's name, read from the
	// source tree, with the fonts installed there.
	void UseShippedStylesheets()
	{
		director.reset();
		stylesheet.reset();
		styleSource.reset();
		if (!shippedFolders) {
			shippedFolders.emplace();
			shippedFolders->Set("TARNWICK_APP_DIRECTORY", SourceDir());
		}
		CompositeStylesheet::ForgetStatics();
	}

	// The director's image width for a layout width.
	static int ImageWidth(int width) { return width + 2 * RenderDirector::pageHMargin; }

	// Shows the document at the layout width under the stylesheet chosen;
	// the arguments after the width go to the director after the
	// stylesheet.
	template <class... Extra>
	void ShowDocument(const std::string& xml, int width, Extra&&... extra)
	{
		director.reset();
		source = std::make_unique<MemorySource>(xml, documentTitle);
		director = std::make_unique<DirectorType>(source.get(), ImageWidth(width), stylesheet.get(),
		                                          std::forward<Extra>(extra)...);
	}

	Document* Doc() { return source->GetDocument(); }

	// A node as XML text, and the document's root element.
	static std::string Xml(Node* node)
	{
		XMLStringWriter writer(node);
		writer.Write();
		String text = writer.GetString();
		return std::string(text.data(), text.length());
	}
	std::string Xml() { return Xml(Doc()->DocumentElement()); }

	std::unique_ptr<MemorySource> styleSource;
	std::unique_ptr<DOMEditStylesheet> stylesheet;
	std::unique_ptr<MemorySource> source;
	std::unique_ptr<DirectorType> director;
	// HOME and the XDG folders in a temporary folder while the shipped
	// stylesheets are read.
	std::optional<UserFolders> shippedFolders;
};

// A document in a window that is never shown, under the shipped
// stylesheets, edited by a window director (which owns the source):
//   OpenWindow(new MemorySource("<html><body><p>text</p></body></html>"));
template <class DirectorType, class PlatformType = HeadlessPlatform>
class WindowFixture : public PlatformFixture<PlatformType> {
protected:
	WindowFixture() { UseAppDirectory(SourceDir()); }
	~WindowFixture() override
	{
		CloseWindow();
		Preferences::DeletePreferences();
		CompositeStylesheet::ForgetStatics();
	}

	// Where the program's data comes from: its stylesheets, fonts, menu.
	void UseAppDirectory(const std::string& dir)
	{
		folders.Set("TARNWICK_APP_DIRECTORY", dir);
		// The shared default layer comes from the data folder.
		CompositeStylesheet::ForgetStatics();
	}

	// Shows the source in a new window of that frame; answers the source.
	template <class SourceType>
	SourceType* OpenWindow(SourceType* documentSource, Rectangle frame = Rectangle(100, 50, 499, 349))
	{
		CloseWindow();
		shown = std::make_unique<HeadlessWindow>(frame);
		window = shown->window;
		view = shown->view;
		director = std::make_unique<DirectorType>(documentSource, view, window);
		return documentSource;
	}
	void CloseWindow()
	{
		director.reset();
		shown.reset();
		window = nullptr;
		view = nullptr;
	}
	// Plays a started scroll's steps to its end, as the window's queue
	// would; answers how many it took.
	int RunScroll()
	{
		int steps = 0;
		while (director->GetScrollPos() != director->GetScrollTarget() && steps < 100000) {
			director->ScrollMessageReceived();
			steps++;
		}
		return steps;
	}

	// HOME and the XDG folders point into a temporary folder.
	UserFolders folders;
	std::unique_ptr<HeadlessWindow> shown;
	Window* window = nullptr;
	DocumentView* view = nullptr;
	std::unique_ptr<DirectorType> director;
};
