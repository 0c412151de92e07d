#pragma once

#include "display/FindDestinationContext.h"
#include "selection/BetweenBlocksDestination.h"
#include "selection/BetweenGlyphsDestination.h"
#include "selection/BlocksSelection.h"
#include "selection/SpaceDestination.h"
#include "tests/ranges/RangeFixture.h"

#include <memory>
#include <string>
#include <vector>

// Documents in the fixed test font, dragged and dropped as a window does
// it: paragraphs 13 px a line with 10 px below each, divisions holding
// paragraphs.
class DragTest : public RangeTest {
protected:
	void OpenDoc(const std::string& body, int width = 400)
	{
		director.reset();
		input = std::make_unique<HeadlessWindow>(Rectangle(0, 0, 599, 399), "drags", "view", NativeView::willDraw);
		view = input->view;
		UseFixedFont(std::string(styles) + "<element name='div' display='block'/>");
		ShowDocument("<doc>" + body + "</doc>", width, view);
	}

	// The XML of the root's content.
	std::string Body()
	{
		std::string xml = Xml();
		return xml.substr(5, xml.size() - 11);
	}

	// Drags from the first point along the others and drops at the last,
	// with the modifier keys held at each point (the last: at the drop).
	void Drag(std::vector<BPoint> points, std::vector<int> held = {})
	{
		std::vector<ScriptedPeer::Step> steps;
		for (BPoint point : points)
			steps.push_back({point, Keys::primaryButton});
		steps.push_back({points.back(), 0});
		if (!held.empty())
			held.push_back(held.back());
		platform.peer->Play(steps);
		platform.peer->HoldModifiers(held);
		view->SetCurModifiers(0);
		view->SetCurClicks(1);
		director->MouseDown((int) points.front().x, (int) points.front().y);
		platform.peer->Stop();
		director->ClearDeletedSelections();
	}

	// The display node of an element.
	ElementDisplayNode* Shown(Element* element, DisplayNode* from = nullptr)
	{
		if (!from)
			from = director->GetDocDisplayNode();
		if (auto* shown = dynamic_cast<ElementDisplayNode*>(from); shown && shown->GetElement() == element)
			return shown;
		for (DisplayNode* child = from->FirstChild(); child; child = child->NextSibling()) {
			if (ElementDisplayNode* found = Shown(element, child))
				return found;
		}
		return nullptr;
	}
	// The n-th element child of the root (from 0).
	Element* Child(int n)
	{
		int seen = 0;
		for (Node* node = Doc()->DocumentElement()->FirstChild(); node; node = node->NextSibling()) {
			if (node->NodeType() == 1 && seen++ == n)
				return static_cast<Element*>(node);
		}
		return nullptr;
	}
	void SelectBlock(int n)
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(Shown(Child(n))->GetSelection());
	}
	void SelectBlocks(int first, int last)
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(new BlocksSelection(Shown(Child(first)), Shown(Child(last))));
	}

	// What the search offers for the selection at a document point.
	std::unique_ptr<Destination> Find(BPoint point)
	{
		FindDestinationContext context(Current(), (int) point.x, (int) point.y);
		return std::unique_ptr<Destination>(director->GetDocDisplayNode()->BlockFindDestination(&context));
	}

	// A point inside the first line of the n-th root child block
	// (single-line paragraphs, 23 px apart), at a character.
	static BPoint InBlock(int n, int character, int dy = 6)
	{
		return BPoint((float) (character * 8 + 2), (float) (n * 23 + dy));
	}
};
