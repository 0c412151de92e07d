#pragma once

#include "app/Bitmap.h"
#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/RenderDirector.h"
#include "app/View.h"
#include "app/Window.h"
#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"
#include "selection/BlockElementSelection.h"
#include "selection/GlyphsSelection.h"
#include "selection/InlineElementSelection.h"
#include "tests/directors/ScriptedPointer.h"
#include "tests/hotspots/RecordingCanvas.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/CaretText.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/RectText.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A scripted pointer, and canvases that record their strokes as text.
class RangePlatform : public ScriptedPlatform {
public:
	std::unique_ptr<Canvas> CreateCanvas(int pixelWidth, int pixelHeight) override
	{
		return std::make_unique<RecordingCanvas>(pixelWidth, pixelHeight);
	}
};

// A director without a window of its own that reads the pointer, the
// modifiers and the click count from a view in a window that is never
// shown. View and document coordinates are the same.
class PointerDirector : public RenderDirector {
public:
	PointerDirector(DocumentSource* source, int imageWidth, EditStylesheet* stylesheet, View* input)
		: RenderDirector(source, imageWidth, stylesheet), input(input)
	{
	}
	View* WindowView() override { return input; }

private:
	View* input;
};

// Documents in the fixed test font (8 px a character and a space, ascent
// 11, lines 13 apart), 400 px wide, clicked, dragged and typed at as a
// window does it.
class RangeTest : public DocumentFixture<RangePlatform, PointerDirector> {
protected:
	static constexpr const char* styles =
		"<element name='doc' display='block'/>"
		"<element name='p' display='block' margin-bottom='10px'/>"
		"<element name='em' display='inline'/>"
		"<element name='b' display='inline'/>"
		"<element name='q' display='inline'><display-contents>\"<all-contents/>\"</display-contents></element>"
		"<element name='label' display='block'><display-contents>Name: <all-contents/></display-contents></element>";

	~RangeTest() override
	{
		director.reset();
		input.reset();
	}

	void Open(const std::string& xml, int width = 400)
	{
		director.reset();
		input = std::make_unique<HeadlessWindow>(Rectangle(0, 0, 599, 399), "ranges", "view", NativeView::willDraw);
		view = input->view;
		UseFixedFont(styles);
		ShowDocument(xml, width, view);
	}

	// A press and release at the point, or a press there, a move along the
	// points with the button held and a release at the last.
	void Press(std::vector<BPoint> points, int clicks = 1, int modifiers = 0)
	{
		std::vector<ScriptedPeer::Step> steps;
		for (BPoint point : points)
			steps.push_back({point, Keys::primaryButton});
		steps.push_back({points.back(), 0});
		platform.peer->Play(steps);
		view->SetCurModifiers(modifiers);
		view->SetCurClicks(clicks);
		director->MouseDown((int) points.front().x, (int) points.front().y);
		platform.peer->Stop();
		director->ClearDeletedSelections();
		view->SetCurModifiers(0);
	}
	void Click(BPoint point, int clicks = 1) { Press({point}, clicks); }
	void ShiftClick(BPoint point) { Press({point}, 1, Keys::shiftModifier); }
	// A double click on a caret: the click that places it, then the second.
	void DoubleClick(BPoint point)
	{
		Click(point);
		Click(point, 2);
	}

	// The document point just inside the n-th character of a line of the
	// first leaf block (the document starts at its top left): a click there
	// puts the caret before the character.
	static BPoint At(int line, int character) { return BPoint((float) (character * 8 + 2), (float) (line * 13 + 6)); }

	void Key(string_slice key)
	{
		if (Selection* selection = director->GetSelection()) {
			DisplayDirector::RefreshCycle cycle(director.get());
			if (!selection->HandleSpecialKey(key, director.get()))
				selection->AcceptKey(key, director.get());
		}
		director->ClearDeletedSelections();
	}
	void Type(const std::string& text)
	{
		for (char c : text)
			Key(string_slice(&c, 1));
	}
	void Undo() { director->Undo(); }
	void Redo() { director->Redo(); }

	Selection* Current() { return director->GetSelection(); }
	std::string Selected() { return Describe(Current()); }

	// A selection as readable text: a range as "range" and its DOM
	// characters (the two ends, for a range over several texts), an element
	// as "element <tag>", a block as "block <tag>", a caret as CaretText
	// writes it.
	static std::string Describe(Selection* selection)
	{
		if (auto* range = dynamic_cast<GlyphsSelection*>(selection)) {
			GlyphRef first = range->FirstGlyph();
			GlyphRef last = range->LastGlyph();
			Text* firstText = first.GetTextNode()->GetText();
			Text* lastText = last.GetTextNode()->GetText();
			unsigned long start = (unsigned long) first.StartOffset();
			unsigned long end = (unsigned long) last.EndOffset();
			if (firstText == lastText)
				return "range \"" + Str(firstText->SubstringData(start, end - start)) + "\"";
			return "range \"" + Str(firstText->SubstringData(start, firstText->Length() - start)) + "\"...\"" +
			       Str(lastText->SubstringData(0, end)) + "\"";
		}
		if (auto* element = dynamic_cast<InlineElementSelection*>(selection))
			return "element <" + Str(element->GetElement()->TagName()) + ">";
		if (auto* block = dynamic_cast<BlockElementSelection*>(selection))
			return "block <" + Str(block->GetElement()->TagName()) + ">";
		return CaretText(selection);
	}
	static std::string Str(const String& text) { return std::string(text.data(), text.length()); }

	// What the selection draws, one line of text per stroke.
	std::vector<std::string> Strokes(Selection* selection, BPoint origin = BPoint(0, 0))
	{
		Bitmap bitmap(500, 300, 0);
		bitmap.Lock();
		selection->Draw(bitmap.GetView(), origin);
		bitmap.Unlock();
		return static_cast<RecordingCanvas*>(bitmap.NativeBitmap())->strokes;
	}

	RecordingAlerts alerts;
	// The window the pointer, modifiers and clicks are read from.
	std::unique_ptr<HeadlessWindow> input;
	DocumentView* view = nullptr;
};
