#pragma once

#include "app/BRegion.h"
#include "app/Bitmap.h"
#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/Platform.h"
#include "app/View.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"
#include "selection/GlyphsSelection.h"
#include "selection/TagEditor.h"
#include "selection/TagLabelDump.h"
#include "selection/TagSelection.h"
#include "style/CompositeStylesheet.h"
#include "system/Preferences.h"
#include "tests/display/DisplayFixture.h"
#include "tests/hotspots/RecordingCanvas.h"
#include "tests/support/CaretText.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/RectText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A window's director that records what it is asked to redraw and how
// deep in its own drawing it is.
class RecordingWindowDirector : public WindowDirector {
public:
	using WindowDirector::WindowDirector;
	void RefreshViewRect(Rectangle rect) override
	{
		refreshed.push_back(rect);
		WindowDirector::RefreshViewRect(rect);
	}
	void DrawRegion(const BRegion& update) override
	{
		if (++drawDepth > deepestDraw)
			deepestDraw = drawDepth;
		WindowDirector::DrawRegion(update);
		--drawDepth;
	}
	// Whether the rectangles asked for since the mark cover the rectangle.
	bool Covered(size_t mark, Rectangle rect) const
	{
		BRegion asked;
		for (size_t i = mark; i < refreshed.size(); i++)
			asked.Include(refreshed[i]);
		BRegion left(rect);
		left.Exclude(asked);
		return left.IsEmpty();
	}

	std::vector<Rectangle> refreshed;
	int drawDepth = 0;
	int deepestDraw = 0;
};

// A window's page in the fixed test font (8 px a character, ascent 11,
// lines 13 apart), 600 x 400 with the default margins of 60: the page is
// 479 px wide and document point (0, 0) is view point (60, 60). The tag
// label's stylesheet uses the same font. Its canvases record their strokes.
class TagTest : public WindowFixture<RecordingWindowDirector, RecordingPlatform> {
protected:
	TagTest()
	{
		std::filesystem::create_directories(data.File("Stylesheets"));
		data.Write("Stylesheets/#default", "<stylesheet><element name='#default' font-family='Tarnwick Test Fixed' "
		                                   "font-size='16px' color='black'/></stylesheet>");
		data.Write("Stylesheets/tag-name", "<stylesheet><element name='tag-name' display='block'/></stylesheet>");
		data.Write("Stylesheets/doc", "<stylesheet><element name='doc' display='block'/>"
		                              "<element name='p' display='block' margin-bottom='10px'/>"
		                              "<element name='h2' display='block'/>"
		                              "<element name='pre' display='block' white-space='pre'/>"
		                              "<element name='em' display='inline'/><element name='b' display='inline'/>"
		                              "<element name='strong' display='inline'/></stylesheet>");
		UseAppDirectory(data.Path());
	}

	void Open(const std::string& xml) { OpenWindow(new StringSource(xml), Rectangle(0, 0, 599, 399)); }

	// A key as the window takes it.
	void Key(string_slice key)
	{
		view->SetCurModifiers(0);
		director->KeyDown(key);
	}
	void Type(const std::string& text)
	{
		for (char c : text)
			Key(string_slice(&c, 1));
	}

	Document* Doc() { return director->GetDocSource()->GetDocument(); }
	Element* Root() { return Doc()->DocumentElement(); }
	// The n-th element child of the element.
	static Element* Child(Element* parent, int n)
	{
		for (Node* node = parent->FirstChild(); node; node = node->NextSibling()) {
			if (node->NodeType() == NodeType::Element && n-- == 0)
				return static_cast<Element*>(node);
		}
		return nullptr;
	}
	static Text* FirstText(Node* node)
	{
		for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
			if (child->NodeType() == NodeType::Text)
				return static_cast<Text*>(child);
			if (Text* text = FirstText(child))
				return text;
		}
		return nullptr;
	}
	TextDisplayNode* DisplayOf(Text* text)
	{
		return dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
	}
	// The caret at the byte offset of the text, made current.
	void CaretAt(Text* text, int offset) { director->SetSelection(DisplayOf(text)->GetSelectionAtOffset(offset)); }
	// The whole-node selection of the element, made current and drawn once,
	// as the window shows it.
	void SelectElement(Element* element)
	{
		director->SetSelection(director->DisplayNodeFor(element, false)->GetSelection());
		Draw();
	}

	std::string Xml()
	{
		XMLStringWriter writer(Root());
		writer.Write();
		String text = writer.GetString();
		return std::string(text.data(), text.length());
	}
	TagSelection* Current() { return dynamic_cast<TagSelection*>(director->GetSelection()); }
	TagEditor* Editor() { return Current() ? Current()->GetTagEditor() : nullptr; }
	std::string Label() { return TagLabelDump::Describe(director->GetSelection()); }
	// The caret or range inside the label.
	std::string InLabel()
	{
		if (!Editor())
			return "no label";
		if (auto* range = dynamic_cast<GlyphsSelection*>(Editor()->GetSelection())) {
			Text* text = range->FirstGlyph().GetTextNode()->GetText();
			unsigned long start = (unsigned long) range->FirstGlyph().StartOffset();
			unsigned long end = (unsigned long) range->LastGlyph().EndOffset();
			String part = text->SubstringData(start, end - start);
			return "range \"" + std::string(part.data(), part.length()) + "\"";
		}
		return CaretText(Editor()->GetSelection());
	}

	// What the current selection draws, one line of text per stroke or fill.
	std::vector<std::string> Draw()
	{
		Bitmap bitmap(600, 400, 0);
		bitmap.Lock();
		director->GetSelection()->Draw(bitmap.GetView(), director->DocToView(BPoint(0, 0)));
		bitmap.Unlock();
		auto* canvas = static_cast<RecordingCanvas*>(bitmap.NativeBitmap());
		lastClips = canvas->clips;
		return canvas->strokes;
	}

	TempFolder data;
	std::vector<BRegion> lastClips;
};
