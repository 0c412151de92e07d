#include "CompositeDisplayNode.h"

#include "BlockDrawContext.h"
#include "FindDestinationContext.h"
#include "FindHotspotContext.h"
#include "FindSelectionContext.h"
#include "GeneratedLeafBlock.h"
#include "IncrementalLayout.h"
#include "DisplayElementNode.h"
#include "DisplayTextNode.h"
#include "DisplayValueNode.h"
#include "ElementDisplayNode.h"
#include "InlineDrawContext.h"
#include "InlineLayoutContext.h"
#include "PlaceholderTextDisplayNode.h"
#include "TextDisplayNode.h"
#include "app/DisplayDirector.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "selection/BetweenBlocksDestination.h"
#include "selection/BetweenBlocksSelection.h"
#include "selection/BlockElementSelection.h"
#include "selection/BlocksSelection.h"
#include "selection/DraggedNodes.h"
#include "selection/GlyphLoc.h"
#include "style/EditStylesheet.h"

#include <algorithm>
#include <typeinfo>

[[maybe_unused]] static constexpr bool useAssertions = true;

CompositeDisplayNode::~CompositeDisplayNode()
{
	ClearChildren();
	if (placeholders) {
		for (PlaceholderTextDisplayNode* placeholder : *placeholders)
			delete placeholder;
	}
}

void CompositeDisplayNode::UpdateProperties()
{
	TreePass pass(this);
	std::vector<std::pair<int, String>> remembered;
	// Forgets the list however this ends, a throw included.
	struct Remembering {
		CompositeDisplayNode* node;
		std::vector<std::pair<int, String>>* outer;
		~Remembering() { node->inherited = outer; }
	} remembering{this, inherited};
	inherited = &remembered;
	bool blocksOnly = blockPropertiesOnly;
	blockPropertiesOnly = false;
	inlinePropertiesWaiting = blocksOnly && isLeafBlock;
	rememberingInherited = true;
	if (!inlinePropertiesWaiting) {
		for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
			auto* composite = blocksOnly ? child->AsCompositeDisplayNode() : nullptr;
			if (composite && composite->isBlock)
				composite->UpdateBlockProperties();
			else
				child->UpdateProperties();
		}
	}
	CalcVerticalMargins();
	// The children have read what they inherit; what is asked later is
	// asked rarely, and remembering it for every composite of a large
	// document would cost more memory than the walks cost time.
	rememberingInherited = false;
}

void CompositeDisplayNode::UpdateBlockProperties()
{
	blockPropertiesOnly = true;
	UpdateProperties();
}

bool CompositeDisplayNode::FindInherited(int id, String& value)
{
	if (!inherited)
		return false;
	for (const auto& entry : *inherited) {
		if (entry.first == id) {
			value = entry.second;
			return true;
		}
	}
	return false;
}

void CompositeDisplayNode::RememberInherited(int id, const String& value)
{
	if (rememberingInherited && inherited)
		inherited->emplace_back(id, value);
}

BlockableDisplayNode* CompositeDisplayNode::ChildBlock(DisplayNode* child, const char* message)
{
	BlockableDisplayNode* block = child->AsBlockableDisplayNode();
	if (!block)
		throw InternalException(message);
	return block;
}

int CompositeDisplayNode::Width()
{
	return BlockableDisplayNode::Width() - markerHang;
}

int CompositeDisplayNode::LeftSpace()
{
	return BlockableDisplayNode::LeftSpace() + markerHang;
}

// The width of a run of inline content set on one line.
static int InlineWidth(DisplayNode* node)
{
	if (TextDisplayNode* text = dynamic_cast<TextDisplayNode*>(node))
		return text->OneLineWidth();
	int width = 0;
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		width += InlineWidth(child);
	return width;
}

DisplayElementNode* CompositeDisplayNode::LeadingMarker()
{
	auto* marker = dynamic_cast<DisplayElementNode*>(firstChild);
	return marker && marker->GetDisplayType() == DisplayType::Inline && marker->IsOutsideMarker() ? marker : nullptr;
}

DisplayElementNode* CompositeDisplayNode::ItemMarker()
{
	// A generated block is part of the item that made it, not an item.
	if (!isBlock || IsDisposable())
		return nullptr;
	if (isLeafBlock)
		return LeadingMarker();
	auto* generated = dynamic_cast<GeneratedLeafBlock*>(firstChild);
	return generated ? generated->LeadingMarker() : nullptr;
}

bool CompositeDisplayNode::CarriesNoLine()
{
	return isLeafBlock && IsDisposable() && firstChild && firstChild == lastChild && LeadingMarker() && NextSibling() &&
	       NextSibling()->AsBlockableDisplayNode();
}

void CompositeDisplayNode::SetMarkerHangs()
{
	int widest = 0;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		auto* item = dynamic_cast<CompositeDisplayNode*>(child);
		if (DisplayElementNode* marker = item ? item->ItemMarker() : nullptr)
			widest = std::max(widest, InlineWidth(marker));
	}
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		auto* item = dynamic_cast<CompositeDisplayNode*>(child);
		if (!item)
			continue;
		int hang = item->ItemMarker() ? widest : 0;
		if (item->markerHang != hang) {
			// Every line of the item moves and narrows.
			item->markerHang = hang;
			item->NeedsLayoutAgain();
		}
	}
}

void CompositeDisplayNode::CalcVerticalMargins()
{
	int oldTop = topMargin;
	int oldBottom = bottomMargin;
	topMargin = GetPropertyInPixels("margin-top", false);
	bottomMargin = GetPropertyInPixels("margin-bottom", false);
	// The outer children's margins collapse through this block's edges.
	if (isBlock && !isLeafBlock && firstChild) {
		topMargin =
			CollapseMargins(topMargin, ChildBlock(firstChild, "Non-leaf block has non-block child.")->TopMargin());
		bottomMargin =
			CollapseMargins(bottomMargin, ChildBlock(lastChild, "Non-leaf block has non-block child.")->BottomMargin());
	}
	if (topMargin != oldTop || bottomMargin != oldBottom) {
		if (BlockableDisplayNode* parent = Parent() ? Parent()->AsBlockableDisplayNode() : nullptr)
			parent->ChildGeometryChanged();
		// The gaps around this block changed: a parent already laid out
		// counts its height again, which only its own layout would do.
		auto* composite = dynamic_cast<CompositeDisplayNode*>(Parent());
		if (composite && composite->isBlock && !composite->isLeafBlock && !composite->NeedsLayout())
			composite->RecountHeight();
	}
}

void CompositeDisplayNode::RecountHeight()
{
	StackChildBlocks();
	int total = 0;
	if (!childBlocks.empty())
		total = childBlocks.back()->OffsetTop() + childBlocks.back()->Height();
	HeightChangedTo(total);
}

int CompositeDisplayNode::GetChildTop(DisplayNode* wanted)
{
	if (!wanted || wanted->Parent() != this)
		throw InternalException("CompositeDisplayNode::GetChildTop: Not a child.");
	BlockableDisplayNode* block = ChildBlock(wanted, "Non-leaf block has inline child.");
	if (!childTopsValid)
		StackChildBlocks();
	return Top() + block->OffsetTop();
}

int CompositeDisplayNode::CollapseMargins(int margin, int otherMargin)
{
	return std::max(margin, otherMargin);
}

// The lowest point a block reaches: its bottom, or its top when its height
// is negative.
static int ReachOf(BlockableDisplayNode* block)
{
	return block->OffsetTop() + std::max(0, block->Height());
}

void CompositeDisplayNode::StackChildBlocks()
{
	childBlocks.clear();
	childrenInOrder = true;
	int y = 0;
	int marginAbove = 0;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		BlockableDisplayNode* block = ChildBlock(child, "Non-leaf block has inline child.");
		if (child != firstChild) {
			int gap = CollapseMargins(marginAbove, block->TopMargin());
			childrenInOrder = childrenInOrder && gap >= 0;
			y += gap;
		}
		childrenInOrder = childrenInOrder && block->Height() >= 0;
		block->offsetTop = y;
		childBlocks.push_back(block);
		y += block->Height();
		marginAbove = block->BottomMargin();
	}
	childTopsValid = true;
}

const std::vector<BlockableDisplayNode*>& CompositeDisplayNode::ChildBlocks()
{
	if (!childTopsValid)
		StackChildBlocks();
	return childBlocks;
}

size_t CompositeDisplayNode::FirstChildReaching(int y)
{
	const std::vector<BlockableDisplayNode*>& blocks = ChildBlocks();
	if (childrenInOrder) {
		return (size_t) (std::partition_point(blocks.begin(), blocks.end(),
		                                      [y](BlockableDisplayNode* block) { return ReachOf(block) < y; }) -
		                 blocks.begin());
	}
	size_t index = 0;
	while (index < blocks.size() && ReachOf(blocks[index]) < y)
		++index;
	return index;
}

BlockableDisplayNode* CompositeDisplayNode::ChildBlockAt(int y)
{
	const std::vector<BlockableDisplayNode*>& blocks = ChildBlocks();
	for (size_t index = FirstChildReaching(y); index < blocks.size(); ++index) {
		BlockableDisplayNode* block = blocks[index];
		if (block->OffsetTop() <= y && block->OffsetTop() + block->Height() >= y)
			return block;
		// In order, the blocks after one below y stand lower still.
		if (childrenInOrder)
			break;
	}
	return nullptr;
}

void CompositeDisplayNode::BlockLayout(bool force)
{
	TreePass pass(this);
	bool leftWaiting = false;
	// Its inline content reads its properties now, as it would have with
	// everybody else's.
	if (isLeafBlock && inlinePropertiesWaiting)
		UpdateProperties();
	if (isLeafBlock)
		LayoutInlineChildren();
	else
		leftWaiting = LayoutChildBlocks(force);
	waitsForLayout = leftWaiting;
	SetNeedsLayout(leftWaiting);
}

bool CompositeDisplayNode::LayoutChildBlocks(bool force)
{
	SetMarkerHangs();
	// A block that waits for the layout in order (a change reached it
	// first) lays out what the change brought and leaves its waiting
	// children to that layout; a block laid out whole lays them out too.
	bool keepWaiting = waitsForLayout && !force;
	bool leftWaiting = false;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		BlockableDisplayNode* block = ChildBlock(child, "Non-leaf block has inline child.");
		if (!force && !child->NeedsLayout())
			continue;
		if (auto* composite = child->AsCompositeDisplayNode(); composite && composite->waitsForLayout) {
			if (keepWaiting) {
				leftWaiting = true;
				continue;
			}
			composite->StopWaiting();
		}
		block->BlockLayout(force);
	}
	RecountHeight();
	return leftWaiting;
}

void CompositeDisplayNode::StopWaiting()
{
	waitsForLayout = false;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (auto* composite = child->AsCompositeDisplayNode())
			composite->StopWaiting();
	}
}

bool CompositeDisplayNode::LayOutInOrder(IncrementalLayout* layout, int top)
{
	if (!NeedsLayout())
		return true;
	if (isLeafBlock || !firstChild) {
		if (layout->StopsBefore(top))
			return false;
		BlockLayout(false);
		layout->BlockLaidOut();
		return true;
	}
	// As LayoutChildBlocks does, child by child, with each child's top
	// worked out as StackChildBlocks places it.
	SetMarkerHangs();
	int y = top;
	int marginAbove = 0;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		BlockableDisplayNode* block = ChildBlock(child, "Non-leaf block has inline child.");
		if (child != firstChild)
			y += CollapseMargins(marginAbove, block->TopMargin());
		if (child->NeedsLayout()) {
			if (auto* composite = child->AsCompositeDisplayNode()) {
				if (!composite->LayOutInOrder(layout, y))
					return false;
			}
			else {
				if (layout->StopsBefore(y))
					return false;
				block->BlockLayout(false);
				layout->BlockLaidOut();
			}
		}
		y += block->Height();
		marginAbove = block->BottomMargin();
	}
	RecountHeight();
	waitsForLayout = false;
	SetNeedsLayout(false);
	return true;
}

void CompositeDisplayNode::EstimateLayout(int width, int fontSize)
{
	if (!NeedsLayout())
		return;
	waitsForLayout = true;
	if (isLeafBlock || !firstChild) {
		HeightChangedTo(isLeafBlock ? IncrementalLayout::EstimatedHeight(this, width, fontSize) : 0);
		return;
	}
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (auto* composite = child->AsCompositeDisplayNode())
			composite->EstimateLayout(width, fontSize);
	}
	RecountHeight();
}

void CompositeDisplayNode::LayoutInlineChildren()
{
	String align = GetInheritedProperty("text-align");
	int indent = GetPropertyInPixels("text-indent", true);
	// A marker hangs left of the first line: it ends where the text starts.
	if (DisplayElementNode* marker = LeadingMarker())
		indent -= InlineWidth(marker);
	InlineLayoutContext context(Width(), indent, align);
	context.KeepLineBottoms(&lineBottoms);
	InlineLayout(&context);
	context.Finish();
	if (CarriesNoLine())
		lineBottoms.clear();
	HeightChangedTo(CarriesNoLine() ? 0 : context.TotalHeight());
	maxLineWidth = context.MaxLineWidth() + LeftSpace();
	firstBaseline = context.FirstBaseline();
}

int CompositeDisplayNode::MaxLineWidth()
{
	if (isLeafBlock)
		return maxLineWidth;
	int widest = 0;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (BlockableDisplayNode* block = child->AsBlockableDisplayNode())
			widest = std::max(widest, block->MaxLineWidth());
	}
	return widest;
}

void CompositeDisplayNode::BlockDraw(BlockDrawContext* context)
{
	if (isLeafBlock)
		DrawInlineChildren(context);
	else
		DrawChildBlocks(context);
}

void CompositeDisplayNode::DrawChildBlocks(BlockDrawContext* context)
{
	int top = context->curY;
	const std::vector<BlockableDisplayNode*>& blocks = ChildBlocks();
	// The blocks skipped end above the area and start above its bottom
	// (also when the area is empty).
	int from = std::min(context->top, context->bottom + 1) - top;
	for (size_t index = FirstChildReaching(from); index < blocks.size(); ++index) {
		BlockableDisplayNode* block = blocks[index];
		context->curY = top + block->OffsetTop();
		if (context->curY > context->bottom)
			return;
		// Only where negative margins let blocks overlap does a block above
		// the area follow one that reaches into it.
		if (context->curY + block->Height() >= context->top)
			block->BlockDraw(context);
	}
	context->curY = top + Height();
}

void CompositeDisplayNode::DrawInlineChildren(BlockDrawContext* context)
{
	if (!CarriesNoLine()) {
		InlineDrawContext inlineContext(context, LeftSpace());
		InlineDraw(&inlineContext);
		DrawCarriedMarkers(context);
	}
	context->curY += Height();
}

void CompositeDisplayNode::DrawCarriedMarkers(BlockDrawContext* context)
{
	// Up through the blocks this one starts, to the items they start with.
	DisplayNode* node = this;
	for (auto* parent = dynamic_cast<CompositeDisplayNode*>(Parent()); parent;
	     node = parent, parent = dynamic_cast<CompositeDisplayNode*>(parent->Parent())) {
		if (parent->FirstChild() == node)
			continue;
		auto* carrier = dynamic_cast<CompositeDisplayNode*>(parent->FirstChild());
		if (!carrier || carrier->NextSibling() != node || !carrier->CarriesNoLine())
			return;
		// On this block's first line, baseline to baseline.
		InlineDrawContext markerContext(context, carrier->LeftSpace());
		markerContext.y += firstBaseline - carrier->firstBaseline;
		carrier->InlineDraw(&markerContext);
	}
}

// The first answer of the inline children, asked from start on, forward or
// backward; a child that is not inline is an internal fault, named by
// notInline.
template <class Answer, class Ask>
static Answer* FirstInlineAnswer(DisplayNode* start, bool backward, const char* notInline, Ask ask)
{
	for (DisplayNode* child = start; child; child = backward ? child->PreviousSibling() : child->NextSibling()) {
		InlineableDisplayNode* inlineChild = child->AsInlineableDisplayNode();
		if (!inlineChild)
			throw InternalException(notInline);
		if (Answer* answer = ask(child, inlineChild))
			return answer;
	}
	return nullptr;
}

// Every inline child in turn, refused as FirstInlineAnswer refuses one.
template <class Each>
static void ForEachInlineChild(DisplayNode* first, const char* notInline, Each each)
{
	FirstInlineAnswer<DisplayNode>(first, false, notInline, [&](DisplayNode*, InlineableDisplayNode* inlineChild) {
		each(inlineChild);
		return static_cast<DisplayNode*>(nullptr);
	});
}

void CompositeDisplayNode::InlineLayout(InlineLayoutContext* context)
{
	ForEachInlineChild(firstChild, "Attempt to layout non-InlineableDisplayNode.",
	                   [&](InlineableDisplayNode* inlineChild) { inlineChild->InlineLayout(context); });
}

void CompositeDisplayNode::InlineDraw(InlineDrawContext* context)
{
	ForEachInlineChild(firstChild, "Attempt to draw non-InlineableDisplayNode.",
	                   [&](InlineableDisplayNode* inlineChild) { inlineChild->InlineDraw(context); });
}

// Glyphs at the ends

static InlineableDisplayNode* InlineChild(DisplayNode* child)
{
	InlineableDisplayNode* inlineChild = child->AsInlineableDisplayNode();
	if (!inlineChild)
		throw InternalException("CompositeDisplayNode::FirstGlyph: Child is not inline.");
	return inlineChild;
}

// The first valid glyph the children answer, asked from start on, forward
// or backward.
static GlyphRef FirstValidGlyph(DisplayNode* start, bool backward, GlyphRef (InlineableDisplayNode::*ask)())
{
	for (DisplayNode* child = start; child; child = backward ? child->PreviousSibling() : child->NextSibling()) {
		GlyphRef glyph = (InlineChild(child)->*ask)();
		if (glyph.IsValid())
			return glyph;
	}
	return GlyphRef();
}

GlyphRef CompositeDisplayNode::FirstSelectableGlyph()
{
	return FirstValidGlyph(firstChild, false, &InlineableDisplayNode::FirstSelectableGlyph);
}

GlyphRef CompositeDisplayNode::LastSelectableGlyph()
{
	return FirstValidGlyph(lastChild, true, &InlineableDisplayNode::LastSelectableGlyph);
}

GlyphRef CompositeDisplayNode::LastGlyph()
{
	return FirstValidGlyph(lastChild, true, &InlineableDisplayNode::LastGlyph);
}

// Hotspots under a point

Hotspot* CompositeDisplayNode::BlockFindHotspot(FindHotspotContext* context)
{
	if (Hotspot* own = GetHotspot(context->director))
		return own;
	return isLeafBlock ? FindHotspotInInlineChildren(context) : FindHotspotInChildBlocks(context);
}

template <class Result, class Context, class InGap, class Find>
Result* CompositeDisplayNode::FindInChildBlocks(Context* context, InGap inGap, Find find)
{
	int top = context->curY;
	const std::vector<BlockableDisplayNode*>& blocks = ChildBlocks();
	for (size_t index = FirstChildReaching(context->y - top); index < blocks.size(); ++index) {
		BlockableDisplayNode* block = blocks[index];
		context->curY = top + block->OffsetTop();
		if (context->y < context->curY)
			return inGap(block);
		if (context->curY + block->Height() < context->y)
			continue;
		if (Result* found = find(block))
			return found;
	}
	return nullptr;
}

Hotspot* CompositeDisplayNode::FindHotspotInChildBlocks(FindHotspotContext* context)
{
	return FindInChildBlocks<Hotspot>(
		context,
		// Between blocks nothing is clickable.
		[](BlockableDisplayNode*) -> Hotspot* { return nullptr; },
		[context](BlockableDisplayNode* block) { return block->BlockFindHotspot(context); });
}

Hotspot* CompositeDisplayNode::FindHotspotInInlineChildren(FindHotspotContext* context)
{
	context->leftSpace = LeftSpace();
	Hotspot* hotspot = InlineFindHotspot(context);
	context->curY += Height();
	return hotspot;
}

Hotspot* CompositeDisplayNode::InlineFindHotspot(FindHotspotContext* context)
{
	GlyphRef first = FirstSelectableGlyph();
	GlyphRef last = LastSelectableGlyph();
	if (!first.IsValid() || !last.IsValid())
		return nullptr;
	BPoint point((float) (context->x - context->leftSpace), (float) (context->y - context->curY));
	if (GlyphLoc(first) > point)
		return nullptr;
	if (GlyphLoc(last) >= point) {
		if (Hotspot* own = GetHotspot(context->director))
			return own;
	}
	return FirstInlineAnswer<Hotspot>(
		firstChild, false, "Attempt to find hotspot in non-InlineableDisplayNode.",
		[&](DisplayNode*, InlineableDisplayNode* inlineChild) { return inlineChild->InlineFindHotspot(context); });
}

// Finding selections

Selection* CompositeDisplayNode::StartSelection()
{
	return FirstInlineAnswer<Selection>(
		firstChild, false, "CompositeDisplayNode::StartSelection: Child is not inline.",
		[](DisplayNode* child, InlineableDisplayNode*) { return child->StartSelection(); });
}

Selection* CompositeDisplayNode::EndSelection()
{
	return FirstInlineAnswer<Selection>(
		lastChild, true, "CompositeDisplayNode::EndSelection: Child is not inline.",
		[](DisplayNode* child, InlineableDisplayNode*) { return child->EndSelection(); });
}

Selection* CompositeDisplayNode::BlockFindSelection(FindSelectionContext* context)
{
	if (isLeafBlock)
		return FindSelectionInInlineChildren(context);
	return FindSelectionInChildBlocks(context);
}

Selection* CompositeDisplayNode::FindSelectionInChildBlocks(FindSelectionContext* context)
{
	return FindInChildBlocks<Selection>(
		context,
		// Above a block, in the gap before it, the caret stands between the
		// blocks.
		[this](BlockableDisplayNode* block) -> Selection* { return new BetweenBlocksSelection(this, block); },
		[context](BlockableDisplayNode* block) { return block->BlockFindSelection(context); });
}

Selection* CompositeDisplayNode::FindSelectionInInlineChildren(FindSelectionContext* context)
{
	context->leftSpace = LeftSpace();
	Selection* selection = InlineFindSelection(context);
	context->curY += Height();
	// Beside or below the last line: the end of the block.
	return selection ? selection : EndSelection();
}

Selection* CompositeDisplayNode::InlineFindSelection(FindSelectionContext* context)
{
	return FirstInlineAnswer<Selection>(
		firstChild, false, "Attempt to find selection in non-InlineableDisplayNode.",
		[&](DisplayNode*, InlineableDisplayNode* inlineChild) { return inlineChild->InlineFindSelection(context); });
}

// Finding drop destinations

// Only blocks go between blocks.
static bool DragsBlocks(Selection* selection)
{
	return selection &&
	       (typeid(*selection) == typeid(BlocksSelection) || typeid(*selection) == typeid(BlockElementSelection));
}

Destination* CompositeDisplayNode::BlockFindDestination(FindDestinationContext* context)
{
	if (isLeafBlock)
		return FindDestinationInInlineChildren(context);
	return FindDestinationInChildBlocks(context);
}

Destination* CompositeDisplayNode::DropBetweenChildren(FindDestinationContext* context, size_t index)
{
	// Blocks go only into an element, never into themselves, and after an
	// element: a block the stylesheet makes (loose text, a marker) has no
	// node of its own to follow.
	if (!dynamic_cast<ElementDisplayNode*>(this) || DraggedNodes::Cover(context->selection, this))
		return nullptr;
	const std::vector<BlockableDisplayNode*>& blocks = ChildBlocks();
	BlockableDisplayNode* after = nullptr;
	while (index > 0 && !after) {
		--index;
		if (dynamic_cast<ElementDisplayNode*>(blocks[index]))
			after = blocks[index];
	}
	if (DraggedNodes::SplitAfter(context->selection, after))
		return nullptr;
	return new BetweenBlocksDestination(context->selection, this, after);
}

Destination* CompositeDisplayNode::FindDestinationInChildBlocks(FindDestinationContext* context)
{
	bool blockDrag = DragsBlocks(context->selection);
	int top = context->curY;
	const std::vector<BlockableDisplayNode*>& blocks = ChildBlocks();
	for (size_t index = FirstChildReaching(context->y - top); index < blocks.size(); ++index) {
		BlockableDisplayNode* block = blocks[index];
		int blockTop = top + block->OffsetTop();
		context->curY = blockTop;
		// In the gap above the child.
		if (context->y < blockTop)
			return blockDrag ? DropBetweenChildren(context, index) : nullptr;
		if (blockTop + block->Height() < context->y)
			continue;
		if (Destination* found = block->BlockFindDestination(context))
			return found;
		if (!blockDrag)
			return nullptr;
		// Over a block that takes nothing: its upper half drops before it,
		// its lower half after it.
		int height = block->Height();
		return DropBetweenChildren(context, context->y < blockTop + height - height / 2 ? index : index + 1);
	}
	return nullptr;
}

Destination* CompositeDisplayNode::FindDestinationInInlineChildren(FindDestinationContext* context)
{
	context->leftSpace = LeftSpace();
	Destination* destination = InlineFindDestination(context);
	context->curY += Height();
	return destination;
}

Destination* CompositeDisplayNode::InlineFindDestination(FindDestinationContext* context)
{
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		InlineableDisplayNode* inlineChild = child->AsInlineableDisplayNode();
		if (!inlineChild)
			throw InternalException("Attempt to find destination in non-InlineableDisplayNode.");
		if (Destination* destination = inlineChild->InlineFindDestination(context))
			return destination;
	}
	return nullptr;
}

// Building the child list

void CompositeDisplayNode::ClearChildren()
{
	ForgetTextBytes();
	DisplayNode* child = firstChild;
	firstChild = lastChild = nullptr;
	childTopsValid = false;
	if (inherited)
		inherited->clear();
	while (child) {
		DisplayNode* next = child->NextSibling();
		child->SetParent(nullptr);
		child->SetPrevSibling(nullptr);
		child->SetNextSibling(nullptr);
		if (child->IsDisposable())
			delete child;
		child = next;
	}
	placeholdersUsed = 0;
}

void CompositeDisplayNode::LoadFromElement(Element* element, DisplayDirector* director)
{
	EditStylesheet* stylesheet = director->GetStylesheet();
	bool appended = false;
	for (Node* child = element->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && stylesheet &&
		    stylesheet->PropertyForElement("display", child->NodeName()) == "none")
			continue;
		DisplayNode* display = director->DisplayNodeFor(child, true);
		if (!display)
			continue;
		// A template that shows the contents twice still shows each node once.
		if (display->Parent() == this) {
			appended = true;
			continue;
		}
		if (CompositeDisplayNode* oldParent = display->Parent() ? display->Parent()->AsCompositeDisplayNode() : nullptr)
			oldParent->UnlinkChildren(display, display);
		AppendChild(display);
		appended = true;
	}
	if (!appended) {
		String text = stylesheet ? stylesheet->PropertyForElement("placeholder-text", element->NodeName()) : String();
		AppendChild(PlaceholderFor(text));
	}
}

PlaceholderTextDisplayNode* CompositeDisplayNode::PlaceholderFor(String text)
{
	unsigned int index = placeholdersUsed++;
	if (!placeholders)
		placeholders = std::make_unique<std::vector<PlaceholderTextDisplayNode*>>();
	std::vector<PlaceholderTextDisplayNode*>& kept = *placeholders;
	if (index < kept.size() && kept[index]->GetText()->Data() == text)
		return kept[index];
	PlaceholderTextDisplayNode* placeholder = new PlaceholderTextDisplayNode(text);
	if (index < kept.size()) {
		delete kept[index];
		kept[index] = placeholder;
	}
	else
		kept.push_back(placeholder);
	return placeholder;
}

// Template values are evaluated against the display of the element shown.
static StyleScriptable* ScriptObjectFor(Element* element, DisplayDirector* director)
{
	return dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, false));
}

void CompositeDisplayNode::LoadFromContentsTemplate(Element* contentsTemplate, Element* element,
                                                    DisplayDirector* director)
{
	for (Node* child = contentsTemplate->FirstChild(); child; child = child->NextSibling()) {
		unsigned short type = child->NodeType();
		if (type == NodeType::Text || type == NodeType::CDATASection)
			AppendChild(new DisplayTextNode(static_cast<Text*>(child)));
		else if (type == NodeType::Element) {
			String name = child->NodeName();
			if (name == "display-element")
				AppendChild(new DisplayElementNode(static_cast<Element*>(child), element));
			else if (name == "all-contents")
				LoadFromElement(element, director);
			else if (name == "display-value")
				AppendChild(new DisplayValueNode(static_cast<Element*>(child), ScriptObjectFor(element, director)));
		}
	}
}

void CompositeDisplayNode::LoadChildren(DisplayDirector* director)
{
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (child->NeedsLoad())
			child->Load(director);
	}
}

void CompositeDisplayNode::CheckIfBlock()
{
	bool hasBlockChild = false;
	bool hasInlineChild = false;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (typeid(*child) == typeid(GeneratedLeafBlock))
			continue;
		if (child->GetDisplayType() == DisplayType::Block)
			hasBlockChild = true;
		else
			hasInlineChild = true;
	}
	isBlock = hasBlockChild || DeclaredDisplayType() == DisplayType::Block;
	isLeafBlock = isBlock && !hasBlockChild;
	if (!isBlock || isLeafBlock)
		return;

	// Whitespace between blocks is not shown.
	for (DisplayNode* child = firstChild; child;) {
		DisplayNode* next = child->NextSibling();
		TextDisplayNode* text = child->AsTextDisplayNode();
		if (text && text->GetText()->IsIgnorableWhitespace()) {
			UnlinkChildren(child, child);
			// Placeholders belong to this node and are reused; a DOM text's
			// display stays its change client, unlinked, so that text
			// typed or restored into it later gets it shown again.
			if (text->IsDisposable())
				delete text;
		}
		child = next;
	}
	if (!hasInlineChild)
		return;
	for (DisplayNode* child = firstChild; child;) {
		if (child->GetDisplayType() != DisplayType::Inline) {
			child = child->NextSibling();
			continue;
		}
		DisplayNode* last = child;
		while (last->NextSibling() && last->NextSibling()->GetDisplayType() == DisplayType::Inline)
			last = last->NextSibling();
		DisplayNode* after = last->NextSibling();
		UnlinkChildren(child, last);
		GeneratedLeafBlock* block = new GeneratedLeafBlock(this);
		block->AppendChildren(child, last);
		block->CountTextBytes();
		LinkChildrenBefore(block, block, after);
		child = after;
	}
}

void CompositeDisplayNode::CountTextBytes()
{
	unsigned long count = 0;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (TextDisplayNode* text = child->AsTextDisplayNode())
			count += text->GetText() ? text->GetText()->Length() : 0;
		else if (CompositeDisplayNode* composite = child->AsCompositeDisplayNode();
		         composite && composite->textBytes != noTextBytes)
			count += composite->textBytes;
		else
			return;
	}
	textBytes = count < noTextBytes ? (unsigned int) count : noTextBytes;
}

void CompositeDisplayNode::ForgetTextBytes()
{
	for (CompositeDisplayNode* node = this; node && node->textBytes != noTextBytes;) {
		node->textBytes = noTextBytes;
		node = node->Parent() ? node->Parent()->AsCompositeDisplayNode() : nullptr;
	}
}

void CompositeDisplayNode::AppendChild(DisplayNode* node)
{
	node->SetPrevSibling(nullptr);
	node->SetNextSibling(nullptr);
	AppendChildren(node, node);
}

void CompositeDisplayNode::AppendChildren(DisplayNode* first, DisplayNode* last)
{
	LinkChildrenBefore(first, last, nullptr);
}

void CompositeDisplayNode::JoinSiblings(DisplayNode* prev, DisplayNode* next)
{
	if (prev)
		prev->SetNextSibling(next);
	else
		firstChild = next;
	if (next)
		next->SetPrevSibling(prev);
	else
		lastChild = prev;
}

void CompositeDisplayNode::LinkChildrenBefore(DisplayNode* first, DisplayNode* last, DisplayNode* before)
{
	ForgetTextBytes();
	childTopsValid = false;
	DisplayNode* after = before;
	DisplayNode* prev = before ? before->PreviousSibling() : lastChild;
	JoinSiblings(prev, first);
	JoinSiblings(last, after);
	for (DisplayNode* node = first;; node = node->NextSibling()) {
		node->SetParent(this);
		if (node == last)
			break;
	}
}

void CompositeDisplayNode::UnlinkChildren(DisplayNode* first, DisplayNode* last)
{
	ForgetTextBytes();
	childTopsValid = false;
	JoinSiblings(first->PreviousSibling(), last->NextSibling());
	first->SetPrevSibling(nullptr);
	last->SetNextSibling(nullptr);
	for (DisplayNode* node = first; node; node = node->NextSibling())
		node->SetParent(nullptr);
}

// DOM changes

// Whether the node's generated contents show a value worked out from the
// document.
static bool ShowsGeneratedValue(DisplayNode* node)
{
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (dynamic_cast<DisplayValueNode*>(child) || (child->IsDisposable() && ShowsGeneratedValue(child)))
			return true;
	}
	return false;
}

std::vector<DisplayNode*> CompositeDisplayNode::ShowGeneratedValuesAgain(DisplayDirector* director)
{
	std::vector<DisplayNode*> shown;
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (child->IsDisposable() || !ShowsGeneratedValue(child))
			continue;
		shown.push_back(child);
		child->Load(director);
		for (DisplayNode* generated = child->FirstChild(); generated; generated = generated->NextSibling()) {
			if (generated->IsDisposable())
				generated->UpdateProperties();
		}
	}
	return shown;
}

void CompositeDisplayNode::ChildInsertedBefore(Node* newChild, Node* refChild)
{
	ReloadForChange(newChild, false, "ElementDisplayNode::ChildInsertedBefore: No block.");
}

void CompositeDisplayNode::ChildReplaced(Node* newChild, Node* oldChild)
{
	ReloadForChange(newChild, false, "ElementDisplayNode::ChildReplaced: No block.");
}

void CompositeDisplayNode::ChildRemoved(Node* oldChild)
{
	ReloadForChange(nullptr, true, "ElementDisplayNode::ChildRemoved: No block.", oldChild);
}

BlockableDisplayNode* CompositeDisplayNode::OwnChildBlockOf(Node* node)
{
	DisplayDirector* director = GetDisplayDirector();
	DisplayNode* display = director && node ? director->DisplayNodeFor(node, false) : nullptr;
	if (!display || display->Parent() != this || display->IsDisposable())
		return nullptr;
	return display->AsBlockableDisplayNode();
}

CompositeDisplayNode::UnchangedNeighbours CompositeDisplayNode::NeighboursOf(Node* changedChild, Node* removedChild)
{
	UnchangedNeighbours around;
	if (!isBlock || isLeafBlock)
		return around;
	DisplayNode* before = nullptr;
	DisplayNode* after = nullptr;
	if (removedChild) {
		// Its display is still among the children.
		DisplayDirector* director = GetDisplayDirector();
		DisplayNode* gone = director->DisplayNodeFor(removedChild, false);
		if (!gone || gone->Parent() != this || gone->IsDisposable())
			return around;
		// A neighbour is found again by its DOM node after the reload.
		auto ownNode = [this](DisplayNode* display, Node** node) {
			BlockableDisplayNode* block = display ? display->AsBlockableDisplayNode() : nullptr;
			*node = block ? block->FirstNode() : nullptr;
			return !display || (block && OwnChildBlockOf(*node) == block);
		};
		before = gone->PreviousSibling();
		after = gone->NextSibling();
		if (!ownNode(before, &around.before) || !ownNode(after, &around.after))
			return around;
	}
	else if (changedChild) {
		// The nearest DOM siblings shown as children of their own; those in
		// between (white space, inline runs that share a generated block
		// with the change) change with it.
		for (Node* node = changedChild->PreviousSibling(); node && !before; node = node->PreviousSibling()) {
			if ((before = OwnChildBlockOf(node)))
				around.before = node;
		}
		for (Node* node = changedChild->NextSibling(); node && !after; node = node->NextSibling()) {
			if ((after = OwnChildBlockOf(node)))
				around.after = node;
		}
	}
	else
		return around;
	ChildBlocks();
	if (BlockableDisplayNode* block = before ? before->AsBlockableDisplayNode() : nullptr)
		around.beforeEnd = block->OffsetTop() + block->Height();
	BlockableDisplayNode* block = after ? after->AsBlockableDisplayNode() : nullptr;
	around.afterTop = block ? block->OffsetTop() : Height();
	around.known = true;
	return around;
}

bool CompositeDisplayNode::RefreshBetween(const UnchangedNeighbours& around, int oldHeight)
{
	BlockableDisplayNode* before = around.before ? OwnChildBlockOf(around.before) : nullptr;
	BlockableDisplayNode* after = around.after ? OwnChildBlockOf(around.after) : nullptr;
	if ((around.before && !before) || (around.after && !after))
		return false;
	ChildBlocks();
	int beforeEnd = before ? before->OffsetTop() + before->Height() : 0;
	int afterTop = after ? after->OffsetTop() : Height();
	// The blocks after the change moved as far as this block grew: then
	// they and all that follows this block only moved.
	if (beforeEnd != around.beforeEnd || afterTop - around.afterTop != Height() - oldHeight)
		return false;
	DisplayDirector* director = GetDisplayDirector();
	if (!director)
		throw InternalException("CompositeDisplayNode::RefreshBetween(): not attached to director.");
	int top = Top();
	director->RefreshDocMoved(top + beforeEnd, top + around.afterTop, top + afterTop);
	return true;
}

void CompositeDisplayNode::ReloadForChange(Node* changedChild, bool childRemoved, const char* noBlockMessage,
                                           Node* removedChild)
{
	DisplayDirector* director = GetDisplayDirector();
	if (!director) {
		SetNeedsLoad(true);
		return;
	}
	DisplayType typeBefore = GetDisplayType();
	bool wasLeafBlock = isLeafBlock;
	int topBefore = topMargin, bottomBefore = bottomMargin;
	// What the change leaves alone need not be drawn again, only moved.
	UnchangedNeighbours around = NeighboursOf(changedChild, removedChild);
	BlockableDisplayNode* leafBefore = isBlock ? nullptr : EnclosingLeafBlock();
	int heightBefore = isBlock ? Height() : leafBefore ? leafBefore->Height() : 0;
	// A node whose children changed while it was out of the document (a
	// list an undone merge puts back, its items moved in first) loads them
	// with this node, keeping their displays as they were shown elsewhere:
	// their numbers and bullets were worked out under their old parent.
	auto* arrived = dynamic_cast<CompositeDisplayNode*>(director->DisplayNodeFor(changedChild, false));
	bool arrivedChanged = arrived && arrived->NeedsLoad();
	Load(director);
	if (arrivedChanged && arrived->Parent())
		arrived->ShowGeneratedValuesAgain(director);
	// Gaining or losing a block child can make this node a block or an
	// inline run: then the parent must group its children again (above a
	// generated leaf block, which only wraps a run of them).
	if (GetDisplayType() != typeBefore) {
		DisplayNode* holder = Parent();
		while (holder && holder->IsDisposable())
			holder = holder->Parent();
		if (auto* composite = dynamic_cast<CompositeDisplayNode*>(holder)) {
			composite->ReloadForChange(FirstNode(), !FirstNode(), noBlockMessage);
			return;
		}
	}
	// Generated children are new: give them their margins and fonts. A
	// block that became a leaf (or stopped being one) shows texts that
	// were left out until now (white space between its blocks): they too
	// take their fonts here and every child is laid out again.
	for (DisplayNode* child = firstChild; child; child = child->NextSibling()) {
		if (child->IsDisposable() || isLeafBlock != wasLeafBlock)
			child->UpdateProperties();
		if (isLeafBlock != wasLeafBlock)
			child->NeedsLayoutAgain();
	}
	// A generated value of a sibling (a list item's number) may count the
	// siblings, which this change moved: show it again.
	std::vector<DisplayNode*> generatedShown = ShowGeneratedValuesAgain(director);
	CalcVerticalMargins();
	if (childRemoved)
		VerticalMarginsChanged();
	// Whitespace between blocks has a display that is left out, unlinked.
	else if (DisplayNode* display = director->DisplayNodeFor(changedChild, false); display && display->Parent()) {
		display->UpdateProperties();
		// A block that was shown elsewhere (moved here) keeps the lines it
		// had there, laid out in another font and width.
		display->NeedsLayoutAgain();
		if (display == firstChild || display == lastChild)
			VerticalMarginsChanged();
		if (display->NeedsLoad())
			display->Load(director);
	}
	// This block's own margins changed (a block that became a leaf no longer
	// takes its outer children's): the ancestors they collapse into follow.
	if (topMargin != topBefore || bottomMargin != bottomBefore)
		VerticalMarginsChanged();
	BlockableDisplayNode* block = isBlock ? this : EnclosingLeafBlock();
	if (!block)
		throw InternalException(noBlockMessage);
	block->BlockLayout(false);
	// Where this block's own margins and kind stayed, what follows the
	// change only moved.
	bool sameShape = topMargin == topBefore && bottomMargin == bottomBefore && isLeafBlock == wasLeafBlock;
	// (Siblings that show a generated value are drawn again where they
	// stand: their values may have changed, not their places. Too many of
	// them, and all is drawn.)
	static constexpr size_t mostRedrawnValues = 32;
	if (block == this && sameShape && generatedShown.size() <= mostRedrawnValues && around.known &&
	    RefreshBetween(around, heightBefore)) {
		for (DisplayNode* shown : generatedShown) {
			if (BlockableDisplayNode* shownBlock = shown->AsBlockableDisplayNode(); shownBlock && shown->Parent())
				shownBlock->RefreshBlock();
		}
		return;
	}
	if ((block == leafBefore || (block == this && isLeafBlock)) && sameShape)
		block->RefreshMovedBelow(heightBefore);
	else
		block->RefreshAfter();
}
