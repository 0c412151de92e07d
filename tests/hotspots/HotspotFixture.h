#pragma once

#include "RecordingCanvas.h"
#include "app/Bitmap.h"
#include "app/RenderDirector.h"
#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/RectText.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A director without a window that keeps the actions it is asked to run.
class ActionRecordingDirector : public RenderDirector {
public:
	using RenderDirector::RenderDirector;
	void DoDocAction(String action) override { actions.push_back(std::string(action.data(), action.length())); }

	std::vector<std::string> actions;
};

// Documents laid out with the fixed-metric test font (16 px: 8 px per
// character and space, ascent 11, descent 3, lines 13 apart), drawn into
// recording canvases.
class HotspotFixture : public DocumentFixture<RecordingPlatform, ActionRecordingDirector> {
protected:
	void Show(const std::string& xml, const std::string& styles, int width)
	{
		UseFixedFont(styles);
		ShowDocument(xml, width);
	}

	// Under the shipped stylesheet of the root element's name.
	void ShowShipped(const std::string& xml, int width)
	{
		director.reset();
		stylesheet.reset();
		ShowDocument(xml, width);
	}

	DocumentDisplayNode* Root() { return director->GetDocDisplayNode(); }

	// The display of the first element of that name.
	ElementDisplayNode* Node(const char* tagName)
	{
		Element* element = Find(Doc()->DocumentElement(), tagName);
		return element ? dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, false)) : nullptr;
	}

	static Element* Find(Element* element, const char* tagName)
	{
		if (element->TagName() == tagName)
			return element;
		for (::Node* child = element->FirstChild(); child; child = child->NextSibling()) {
			if (child->NodeType() != NodeType::Element)
				continue;
			if (Element* found = Find(static_cast<Element*>(child), tagName))
				return found;
		}
		return nullptr;
	}

	// The strokes of drawing into a fresh bitmap.
	template <typename DrawIt>
	std::vector<std::string> Strokes(DrawIt draw)
	{
		Bitmap bitmap(300, 200, 0);
		bitmap.Lock();
		draw(bitmap.GetView());
		bitmap.Unlock();
		return static_cast<RecordingCanvas*>(bitmap.NativeBitmap())->strokes;
	}

	RecordingAlerts alerts;
};
