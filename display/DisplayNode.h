#pragma once

#include "DisplayType.h"
#include "foundation/String.h"

#include <memory>

class BlockableDisplayNode;
class CompositeDisplayNode;
class DisplayDirector;
class EditStylesheet;
class Font;
class Hotspot;
class InlineableDisplayNode;
class Selection;
class TextDisplayNode;

// Base of every node of the display tree: the parent and sibling links,
// the load and layout flags, and the style properties as the node sees
// them. Siblings are owned by their parent composite.
class DisplayNode {
public:
	DisplayNode() = default;
	DisplayNode(const DisplayNode&) = delete;
	DisplayNode& operator=(const DisplayNode&) = delete;
	virtual ~DisplayNode();

	virtual DisplayType GetDisplayType() = 0;
	virtual DisplayType DeclaredDisplayType() = 0;
	virtual bool IsLeafBlock() = 0;
	// Generated nodes, which their parent destroys when it clears its children.
	virtual bool IsDisposable() = 0;
	// (Re)builds the node's children or glyphs.
	virtual void Load(DisplayDirector* director);
	virtual void UpdateProperties() = 0;
	// This node's own value of a style property; empty when it has none.
	virtual String GetProperty(string_slice name);
	virtual int GetPropertyInPixels(string_slice name, bool inherit);
	virtual BlockableDisplayNode* AsBlockableDisplayNode() = 0;
	virtual InlineableDisplayNode* AsInlineableDisplayNode() = 0;
	// The node as a text, or null: for walks over a whole tree, where a
	// cast across the virtual base costs more than the walk.
	virtual TextDisplayNode* AsTextDisplayNode() { return nullptr; }
	virtual CompositeDisplayNode* AsCompositeDisplayNode() { return nullptr; }
	virtual DisplayNode* FirstChild() = 0;
	virtual DisplayNode* LastChild() = 0;
	virtual Font* CurFont() = 0;
	// The font of CurFont() shared, for a text that draws in its parent's
	// font; a copy where a node does not share its own.
	virtual std::shared_ptr<Font> SharedCurFont();
	// A new hotspot when this node reacts to clicks; null for most nodes.
	virtual Hotspot* GetHotspot(DisplayDirector* director) { return nullptr; }
	// The carets where the caret enters the node from its start and from
	// its end, and the selection of the node as a whole: each new, owned by
	// the caller, or null where the node has none.
	virtual Selection* StartSelection() = 0;
	virtual Selection* EndSelection() = 0;
	virtual Selection* GetSelection() { return nullptr; }
	// The class name shown in tree dumps.
	virtual const char* ClassName() const = 0;

	DisplayNode* Parent() const { return parent; }
	DisplayNode* PreviousSibling() const { return previousSibling; }
	DisplayNode* NextSibling() const { return nextSibling; }
	void SetParent(DisplayNode* node) { parent = node; }
	void SetPrevSibling(DisplayNode* node) { previousSibling = node; }
	void SetNextSibling(DisplayNode* node) { nextSibling = node; }
	// True for a proper ancestor, not for the node itself.
	bool DescendsFrom(DisplayNode* ancestor) const;
	DisplayNode* PrevNodeInDoc() const;
	DisplayNode* NextNodeInDoc() const;
	// The director of the tree's root, or null when the node is not attached.
	DisplayDirector* GetDisplayDirector();
	// The stylesheet of the tree's director; an internal error when the node
	// has no director or the director no stylesheet.
	EditStylesheet* DirectorStylesheet();

	// While a tree's properties are read again or it is laid out, from the
	// node given down, every node asked for a property is of that tree: its
	// stylesheet is found once for the whole pass, not by a walk up to the
	// root for each property of each node. Passes nest; the outermost one
	// counts. A node outside any director's tree starts none.
	class TreePass {
	public:
		explicit TreePass(DisplayNode* node);
		~TreePass();
		TreePass(const TreePass&) = delete;
		TreePass& operator=(const TreePass&) = delete;

	private:
		bool outermost = false;
	};
	// Holds a pass off while an expression is evaluated: it may reach the
	// objects of other trees (a menu's items ask the window's director).
	class PassPause {
	public:
		PassPause();
		~PassPause();
		PassPause(const PassPause&) = delete;
		PassPause& operator=(const PassPause&) = delete;

	private:
		EditStylesheet* paused;
	};
	String GetInheritedProperty(string_slice name);
	// A new font from the inherited font properties; the caller owns it.
	Font* GetFont();
	// The same font, shared: fonts are fixed once made.
	std::shared_ptr<Font> GetSharedFont();
	bool NeedsLoad() const { return needsLoad; }
	bool NeedsLayout() const { return needsLayout; }
	// This node and everything under it lay out again, as after a move to a
	// parent whose fonts and widths may differ.
	void NeedsLayoutAgain();

protected:
	// The root answers its director here; every other node walks up.
	virtual DisplayDirector* OwnDirector() { return nullptr; }
	void SetNeedsLoad(bool value) { needsLoad = value; }
	void SetNeedsLayout(bool value) { needsLayout = value; }
	// Leaves the parent's child list, for nodes that die while linked.
	void DetachFromParent();
	// Composites remember what they inherit until their properties are
	// read again; texts ask their parent.
	// Names are numbered as StylePropertyId numbers them; names without a
	// number are not remembered.
	virtual bool FindInherited(int id, String& value) { return false; }
	virtual void RememberInherited(int id, const String& value) {}

private:
	String InheritedProperty(string_slice name, int id);

	DisplayNode* parent = nullptr;
	DisplayNode* previousSibling = nullptr;
	DisplayNode* nextSibling = nullptr;
	bool needsLoad = true;
	bool needsLayout = true;
};
