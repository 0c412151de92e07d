#pragma once

#include "BlockableDisplayNode.h"
#include "InlineableDisplayNode.h"
#include "dom/DOMChangeClient.h"

#include <string>
#include <utility>
#include <memory>
#include <vector>

class DisplayElementNode;
class IncrementalLayout;
class Element;
class PlaceholderTextDisplayNode;

// A node with display children, either a block or an inline run. It
// builds its child list from the DOM or from a contents template, decides
// whether it is a block (CheckIfBlock), wraps loose inline content of a
// block in generated leaf blocks, lays out and draws its children, and
// rebuilds itself when its DOM node's children change.
class CompositeDisplayNode : public DOMChangeClient, public InlineableDisplayNode, public BlockableDisplayNode {
public:
	~CompositeDisplayNode() override;

	DisplayType GetDisplayType() override { return isBlock ? DisplayType::Block : DisplayType::Inline; }
	bool IsLeafBlock() override { return isLeafBlock; }
	CompositeDisplayNode* AsCompositeDisplayNode() override { return this; }
	void UpdateProperties() override;
	// As UpdateProperties, but a leaf block takes only its own: the fonts
	// and colours of its inline content wait until it is laid out. The
	// margins of every block are read, so blocks stack as they will.
	void UpdateBlockProperties();
	DisplayNode* FirstChild() override { return firstChild; }
	DisplayNode* LastChild() override { return lastChild; }

	// A list item's lines start right of the room kept for its marker.
	int Width() override;
	int LeftSpace() override;
	int MarkerHang() override { return markerHang; }
	int TopMargin() override { return topMargin; }
	int BottomMargin() override { return bottomMargin; }
	void CalcVerticalMargins() override;
	int GetChildTop(DisplayNode* child) override;
	void BlockLayout(bool force) override;
	void BlockDraw(BlockDrawContext* context) override;
	Hotspot* BlockFindHotspot(FindHotspotContext* context) override;
	int MaxLineWidth() override;
	Node* FirstNode() override { return nullptr; }
	Node* LastNode() override { return nullptr; }
	void ChildGeometryChanged() override { childTopsValid = false; }

	void InlineLayout(InlineLayoutContext* context) override;
	void InlineDraw(InlineDrawContext* context) override;
	bool CanSelectAcross() override { return false; }
	Hotspot* InlineFindHotspot(FindHotspotContext* context) override;
	GlyphRef FirstSelectableGlyph() override;
	GlyphRef LastSelectableGlyph() override;
	GlyphRef LastGlyph() override;
	// The first caret among the children from the start (the end); every
	// child must be inline.
	Selection* StartSelection() override;
	Selection* EndSelection() override;
	Selection* BlockFindSelection(FindSelectionContext* context) override;
	Selection* InlineFindSelection(FindSelectionContext* context) override;
	Selection* FindSelectionInChildBlocks(FindSelectionContext* context);
	Selection* FindSelectionInInlineChildren(FindSelectionContext* context);
	Destination* BlockFindDestination(FindDestinationContext* context) override;
	Destination* InlineFindDestination(FindDestinationContext* context) override;
	Destination* FindDestinationInChildBlocks(FindDestinationContext* context);
	Destination* FindDestinationInInlineChildren(FindDestinationContext* context);

	void ChildInsertedBefore(Node* newChild, Node* refChild) override;
	void ChildReplaced(Node* newChild, Node* oldChild) override;
	void ChildRemoved(Node* oldChild) override;

	void ClearChildren();
	void LoadFromElement(Element* element, DisplayDirector* director);
	void LoadFromContentsTemplate(Element* contentsTemplate, Element* element, DisplayDirector* director);
	void LoadChildren(DisplayDirector* director);
	void CheckIfBlock();
	void AppendChild(DisplayNode* node);
	void AppendChildren(DisplayNode* first, DisplayNode* last);
	// A null before appends.
	void LinkChildrenBefore(DisplayNode* first, DisplayNode* last, DisplayNode* before);
	void UnlinkChildren(DisplayNode* first, DisplayNode* last);

	// The outside marker this node's lines start with, or null: the first
	// child of a leaf block, or of the generated block a list item starts
	// with.
	DisplayElementNode* LeadingMarker();
	DisplayElementNode* ItemMarker();
	// A generated block holding only the marker of an item whose contents
	// start with a block: it takes no line, and the marker hangs on the
	// first line of the block that follows.
	bool CarriesNoLine();
	// The first line's baseline below the top of this leaf block.
	int FirstBaseline() const { return firstBaseline; }
	// The bottom of each line of this leaf block below its top, in order,
	// as the last layout left them (none for a block that takes no line).
	const std::vector<int>& LineBottoms() const { return lineBottoms; }

	// The child blocks in order, each with its OffsetTop() below this
	// block's top as stacked after the last change; only for a block that
	// holds blocks.
	const std::vector<BlockableDisplayNode*>& ChildBlocks();
	// The index in ChildBlocks() of the first child that reaches down to y
	// (below this block's top) or stands below it: every child before it
	// ends above y. The size when none does.
	size_t FirstChildReaching(int y);
	// The child whose box (top to bottom, margins excluded) holds y, the
	// first one where boxes overlap; null in a gap or outside the children.
	BlockableDisplayNode* ChildBlockAt(int y);

	// Answers whether children were left waiting for the layout in order
	// (a block that waits itself lays out only the children that do not).
	bool LayoutChildBlocks(bool force);
	// Lays out the blocks under this one that still need it, in document
	// order, as far as the layout lets it go; top is this block's top in
	// the document. Answers whether this block is now laid out whole. The
	// heights are those a whole layout gives, only worked out later.
	bool LayOutInOrder(IncrementalLayout* layout, int top);
	// Gives every leaf block under this one that still needs layout an
	// estimated height, without laying it out, and the blocks above them
	// the sums; they stay marked as needing layout. The text is taken to
	// run at the width in the font size given.
	void EstimateLayout(int width, int fontSize);
	// Whether this block waits for the layout in order, with an estimated
	// height (or, holding blocks, some of them waiting).
	bool WaitsForLayout() const { return waitsForLayout; }
	// A leaf block waiting for layout that has not given its inline
	// content its properties yet.
	bool InlinePropertiesWaiting() const { return inlinePropertiesWaiting; }
	// The bytes of text shown inline under this node, counted as it loaded
	// (the estimate's measure); noTextBytes when unknown since a change.
	static constexpr unsigned int noTextBytes = ~0u;
	unsigned int TextBytes() const { return textBytes; }
	// Counts the bytes under the children, each counted already, when
	// their counts stand; else leaves the count unknown.
	void CountTextBytes();
	// A change under this node: its count and those above it are unknown.
	void ForgetTextBytes();
	void LayoutInlineChildren();
	void DrawChildBlocks(BlockDrawContext* context);
	void DrawInlineChildren(BlockDrawContext* context);
	Hotspot* FindHotspotInChildBlocks(FindHotspotContext* context);
	Hotspot* FindHotspotInInlineChildren(FindHotspotContext* context);

protected:
	bool FindInherited(int id, String& value) override;
	void RememberInherited(int id, const String& value) override;
	// Reloads after a change of the DOM children and lays the enclosing
	// block out again; the message names the missing block.
	// The removed child, when given, is the DOM node that went.
	void ReloadForChange(Node* changedChild, bool childRemoved, const char* noBlockMessage,
	                     Node* removedChild = nullptr);
	// Loads again the children that show a generated value (a list item's
	// number), which may count their siblings or name their parent; the
	// children loaded again.
	std::vector<DisplayNode*> ShowGeneratedValuesAgain(DisplayDirector* director);
	// The height from the children's heights and the gaps between them.
	void RecountHeight();

	bool isBlock = false;
	bool isLeafBlock = false;

private:
	// This block and those under it are laid out whole when next laid out:
	// they stand under a block that is.
	void StopWaiting();
	// The nearest child blocks on either side of a change among the
	// children that the change leaves as they were, found before the
	// children are loaded again: their DOM nodes, to find them after, and
	// where they stood below this block's top.
	struct UnchangedNeighbours {
		bool known = false;
		Node* before = nullptr;
		// The bottom of the block before; 0 without one.
		int beforeEnd = 0;
		Node* after = nullptr;
		// The top of the block after; this block's height without one.
		int afterTop = 0;
	};
	UnchangedNeighbours NeighboursOf(Node* changedChild, Node* removedChild);
	// The child block that shows the DOM node, when it is one of this
	// block's own (not disposable) children.
	BlockableDisplayNode* OwnChildBlockOf(Node* node);
	// Draws again what changed between the neighbours; what follows them
	// only moved. False when the neighbours do not stand where they
	// should for that.
	bool RefreshBetween(const UnchangedNeighbours& around, int oldHeight);
	// Makes prev and next neighbours; a null end makes the other the first
	// or the last child.
	void JoinSiblings(DisplayNode* prev, DisplayNode* next);
	static BlockableDisplayNode* ChildBlock(DisplayNode* child, const char* message);
	// The drop between two child blocks for a dragged block selection:
	// after the element block at index - 1 (or the nearest one before it),
	// at the start when there is none; null where the blocks cannot go.
	Destination* DropBetweenChildren(FindDestinationContext* context, size_t index);
	// Every list item among the children keeps the room of the widest of
	// their markers, so that their lines start in one column.
	void SetMarkerHangs();
	// The markers hanging on this leaf block's first line: those of the
	// items whose first line it is.
	void DrawCarriedMarkers(BlockDrawContext* context);
	// Adjoining margins collapse into one: the larger of the two.
	static int CollapseMargins(int margin, int otherMargin);
	// A search for what lies at the context's point among the child blocks,
	// as drawing walks them: a point in the gap above a child answers
	// inGap(child), a child that reaches the point find(child) when that is
	// not null; past the last child, null.
	template <class Result, class Context, class InGap, class Find>
	Result* FindInChildBlocks(Context* context, InGap inGap, Find find);
	// Places the children one below the other with the collapsed margins
	// between them and stores their offsets.
	void StackChildBlocks();
	// The placeholder shown in the n-th empty place of this load: the one
	// kept from the last load when it shows the same text.
	PlaceholderTextDisplayNode* PlaceholderFor(String text);

	DisplayNode* firstChild = nullptr;
	DisplayNode* lastChild = nullptr;
	int topMargin = 0;
	int bottomMargin = 0;
	int maxLineWidth = 0;
	int markerHang = 0;
	int firstBaseline = 0;
	std::vector<int> lineBottoms;
	// Placeholders are not disposable; this node keeps those it made and
	// reuses them, so a reload neither leaks nor frees one in use.
	// (Most elements are never empty: the list is made for the first.)
	std::unique_ptr<std::vector<PlaceholderTextDisplayNode*>> placeholders;
	unsigned int placeholdersUsed = 0;
	// Unknown here means unknown up to the root: a known count stands on
	// known counts below it.
	unsigned int textBytes = noTextBytes;
	// The child blocks, whose offsets are stacked in one pass by layout or,
	// when asked after a change, by the first reader, so that finding a
	// block's top costs a walk up the tree and not a walk over all the
	// blocks before it.
	std::vector<BlockableDisplayNode*> childBlocks;
	bool childTopsValid = false;
	// Whether the children stand in order down the block (no negative gaps
	// or heights): then the children reaching a y are found by bisection.
	bool childrenInOrder = true;
	bool waitsForLayout = false;
	// The next UpdateProperties reads only the blocks' own properties.
	bool blockPropertiesOnly = false;
	// This leaf block's inline content has not read its properties yet.
	bool inlinePropertiesWaiting = false;
	// Inherited values asked for while this node's properties are read
	// again: its texts ask for colour and white space, and the answer
	// walks up the whole tree. The list lives on the stack of
	// UpdateProperties, not in every node.
	std::vector<std::pair<int, String>>* inherited = nullptr;
	bool rememberingInherited = false;
};
