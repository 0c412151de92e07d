#pragma once

#include "app/Platform.h"
#include "app/RenderDirector.h"
#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/XMLParser.h"
#include "platform/HeadlessPlatform.h"
#include "sources/DocumentSource.h"
#include "style/DOMEditStylesheet.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A document held in memory.
class StringSource : public DocumentSource {
public:
	explicit StringSource(const std::string& xml) : text(xml), document(XMLParser(string_slice(text.data(), (unsigned int) text.size())).Parse()) {}
	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return "test"; }
	bool Save() override { return true; }

private:
	std::string text;
	std::unique_ptr<Document> document;
};

// Lays documents out on the headless window system with the fixed-metric
// test font (16 px: 8 px per character and space, ascent 11, line 13).
class DisplayTest : public ::testing::Test {
protected:
	static constexpr const char* baseStyles =
		"<element name='#default' font-family='Tarnwick Test Fixed' font-size='16px' color='black'/>";

	DisplayTest() : previous(Platform::Install(&platform)) {}
	~DisplayTest() override
	{
		director.reset();
		source.reset();
		stylesheet.reset();
		styleSource.reset();
		Platform::Install(previous);
	}

	// Builds the tree of the document under the entries given (on top of
	// the test font) at the layout width.
	void Show(const std::string& xml, const std::string& styles, int width = 400)
	{
		styleSource = std::make_unique<StringSource>(std::string("<stylesheet>") + baseStyles + styles + "</stylesheet>");
		stylesheet = std::make_unique<DOMEditStylesheet>(styleSource->GetDocument());
		source = std::make_unique<StringSource>(xml);
		director = std::make_unique<RenderDirector>(source.get(), width + 2 * RenderDirector::pageHMargin,
		                                            stylesheet.get());
	}

	std::string Dump(bool withGlyphs = true) { return DisplayTreeDump::Dump(director->GetDocDisplayNode(), withGlyphs); }
	Document* Doc() { return source->GetDocument(); }
	DocumentDisplayNode* Root() { return director->GetDocDisplayNode(); }

	HeadlessPlatform platform;
	Platform* previous;
	std::unique_ptr<StringSource> styleSource;
	std::unique_ptr<DOMEditStylesheet> stylesheet;
	std::unique_ptr<StringSource> source;
	std::unique_ptr<RenderDirector> director;
};
