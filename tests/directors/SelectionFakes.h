/*
 * Gives tests selections, destinations and hotspots that behave as told, and a tree root whose
 * searches run functions set by the test. They share one FakeLog by reference, so the log has to
 * outlive them. Calls turn into text lines there, and tests compare the positions of those lines
 * to check order. Behaviour is changed through public fields and function members; an unset
 * function leaves a plain default.
 */
#pragma once

#include "actions/Action.h"
#include "app/DisplayDirector.h"
#include "app/View.h"
#include "display/DocumentDisplayNode.h"
#include "display/FindDestinationContext.h"
#include "display/FindHotspotContext.h"
#include "display/FindSelectionContext.h"
#include "foundation/InternalException.h"
#include "selection/Destination.h"
#include "selection/Hotspot.h"
#include "selection/Selection.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Selections, destinations and hotspots that write what the director asks
// of them to one log, so that a test can check the order of calls and when
// each object goes.
struct FakeLog {
	// Tests empty this between steps to look at new lines only; the count in alive is not affected
	// by that.
	std::vector<std::string> lines;
	// Raised in constructors and lowered in destructors of selections, destinations and hotspots,
	// so 0 means that none is left.
	int alive = 0;

	void Add(const std::string& line) { lines.push_back(line); }
	bool Has(const std::string& line) const
	{
		for (const std::string& each : lines)
			if (each == line)
				return true;
		return false;
	}
	// The position of a line, or -1.
	int IndexOf(const std::string& line) const
	{
		// The first match counts. When the same line is logged twice, order checks use the earlier
		// one.
		for (size_t i = 0; i < lines.size(); i++)
			if (lines[i] == line)
				return (int) i;
		// This is below every real position, so a less-than check on it also needs proof that the
		// line exists.
		return -1;
	}
};

// Whole coordinates print without decimals, so BPoint(10, 10) gives "10,10", the form that
// expected lines use.
inline std::string PointText(BPoint point)
{
	std::ostringstream out;
	out << point.x << "," << point.y;
	return out.str();
}

// Read at the moment of the call and put at the end of a line; the leading space lets callers
// append it directly.
inline std::string InCycle(DisplayDirector* director)
{
	return director->InRefreshCycle() ? " in cycle" : " outside a cycle";
}

class FakeSelection : public Selection {
public:
	FakeSelection(FakeLog& log, std::string name, Rectangle bounds) : log(log), name(std::move(name)), bounds(bounds)
	{
		log.alive++;
	}
	// With node set, the destructor calls into the display tree, so the selection has to go while
	// that node still exists.
	~FakeSelection() override
	{
		log.Add("~" + name);
		log.alive--;
		// As a caret would: it reads the node it stands in while it goes.
		if (node)
			node->Height();
	}

	void Draw(View* view, BPoint origin) override
	{
		log.Add("draw " + name + " at " + PointText(origin));
		if (onDraw)
			onDraw(view, origin);
	}
	void AcceptKey(string_slice key, DisplayDirector* director) override
	{
		log.Add("key " + std::string(key.begin(), key.length()) + " in " + name + InCycle(director));
		if (onKey)
			onKey(key, director);
	}
	void Promote(DisplayDirector* director) override
	{
		// The replacement is handed over through SetSelection, unlike in ExtendTo, which returns
		// its result.
		log.Add("promote " + name + InCycle(director));
		if (promoted)
			director->SetSelection(promoted());
	}
	Selection* ExtendTo(BPoint point) override
	{
		// Returning this means that the selection itself is the range; a different pointer is a
		// new object for the caller to take over.
		log.Add("extend " + name + " to " + PointText(point));
		return extended ? extended(point) : this;
	}
	Action* GetRestoreAction() override { return nullptr; }
	bool HandleSpecialKey(string_slice key, DisplayDirector* director) override
	{
		// Not logged, so a key taken here leaves no line, and tests can tell that AcceptKey was
		// not reached.
		return std::string(key.begin(), key.length()) == specialKey;
	}
	// Decided by xml alone; setting shownText does not make the fake copyable.
	bool CanCopy() override { return !xml.empty(); }
	String GetXMLCopy() override { return String(xml.c_str()); }
	String GetTextCopy() override { return String(shownText.c_str()); }
	bool CanPaste() override { return canPaste; }
	void Paste(String text, DisplayDirector* director) override
	{
		log.Add("paste " + std::string(text.data(), text.length()) + " in " + name + InCycle(director));
	}
	Rectangle Bounds() override { return bounds; }
	bool IsVisible(Rectangle visible) override { return bounds.Intersects(visible); }
	bool NeedsClip() override { return needsClip; }

	FakeLog& log;
	std::string name;
	Rectangle bounds;
	// What copying gives; nothing to copy when empty.
	std::string xml;
	std::string shownText;
	bool canPaste = false;
	bool needsClip = false;
	std::string specialKey;
	// Not owned. Null means that the destructor reads no node.
	BlockableDisplayNode* node = nullptr;
	std::function<void(View*, BPoint)> onDraw;
	std::function<void(string_slice, DisplayDirector*)> onKey;
	std::function<Selection*()> promoted;
	std::function<Selection*(BPoint)> extended;
};

class FakeDestination : public Destination {
public:
	FakeDestination(FakeLog& log, Selection* selection, std::string name, Rectangle arrow)
		: Destination(selection), log(log), name(std::move(name)), arrow(arrow)
	{
		log.alive++;
	}
	~FakeDestination() override
	{
		log.Add("~" + name);
		log.alive--;
	}

	Rectangle ArrowBounds() override { return arrow; }
	void DrawArrow(View* view, BPoint origin) override { log.Add("arrow " + name + " at " + PointText(origin)); }
	Action* GetMoveAction() override { return MakeAction("move"); }
	Action* GetCopyAction() override { return MakeAction("copy"); }

	FakeLog& log;
	std::string name;
	Rectangle arrow;
	// MakeAction still logs the request, then gives null instead of an action.
	bool nullActions = false;
	// Checked before nullActions, so it wins when both are set.
	bool failActions = false;

private:
	// Logs when it is done; the log shows whether a drop was performed.
	class DropAction : public Action {
	public:
		// Keeps its own text and no pointer to the destination, so it can be done after the
		// destination is deleted.
		DropAction(FakeLog& log, std::string what) : log(log), what(std::move(what)) {}
		void Do(DisplayDirector* director) override
		{
			log.Add("do " + what);
			Action::Do(director);
		}

	private:
		FakeLog& log;
		std::string what;
	};

	Action* MakeAction(const std::string& what)
	{
		// Logged before the outcome is decided, so a refused request leaves a line too. For "move"
		// and "spot" it reads "asked to move spot"; the action later logs "do move to spot".
		log.Add("asked to " + what + " " + name);
		if (failActions)
			throw InternalException("FakeDestination::MakeAction: Refused.");
		return nullActions ? nullptr : new DropAction(log, what + " to " + name);
	}
};

class FakeHotspot : public Hotspot {
public:
	FakeHotspot(FakeLog& log, std::string name, Rectangle bounds) : log(log), name(std::move(name)), bounds(bounds)
	{
		log.alive++;
	}
	~FakeHotspot() override
	{
		log.Add("~" + name);
		log.alive--;
	}

	Rectangle Bounds() override { return bounds; }
	bool ContainsPoint(BPoint point) override { return bounds.Contains(point); }
	void Draw(View* view, BPoint origin) override { log.Add("hotspot " + name + " at " + PointText(origin)); }
	void Clicked(DisplayDirector* director) override
	{
		// With the closing line this brackets onClick, so a test can see whether the hotspot was
		// deleted during its own click.
		log.Add("clicked " + name);
		if (onClick)
			onClick(director);
		// A hotspot may still read itself once what it ran returns.
		log.Add("click done " + name);
	}

	FakeLog& log;
	std::string name;
	Rectangle bounds;
	std::function<void(DisplayDirector*)> onClick;
};

// The root of a document's display tree whose searches the test answers:
// it records every point it is asked about, in document coordinates.
class ScriptedRoot : public DocumentDisplayNode {
public:
	ScriptedRoot(Document* document, DisplayDirector* director, FakeLog& log)
		: DocumentDisplayNode(document, director), log(log)
	{
	}

	Selection* BlockFindSelection(FindSelectionContext* context) override
	{
		log.Add("find selection at " + std::to_string(context->x) + "," + std::to_string(context->y));
		// Without a function the point counts as empty, and the same holds for the other two
		// searches.
		return selectionAt ? selectionAt(context->x, context->y) : nullptr;
	}
	Destination* BlockFindDestination(FindDestinationContext* context) override
	{
		log.Add("find destination at " + std::to_string(context->x) + "," + std::to_string(context->y));
		return destinationAt ? destinationAt(context->selection, context->x, context->y) : nullptr;
	}
	Hotspot* BlockFindHotspot(FindHotspotContext* context) override
	{
		log.Add("find hotspot at " + std::to_string(context->x) + "," + std::to_string(context->y));
		return hotspotAt ? hotspotAt(context->x, context->y) : nullptr;
	}

	FakeLog& log;
	std::function<Selection*(int, int)> selectionAt;
	// Also gets the dragged selection, which a FakeDestination needs for its base class.
	std::function<Destination*(Selection*, int, int)> destinationAt;
	std::function<Hotspot*(int, int)> hotspotAt;
};
