/*
 * Shows a small document, edits it through the DOM, and compares the display tree the edit left
 * behind with one laid out from nothing. SetUp does both halves for each case: the fixture's
 * director holds the edited tree, and a second director lays out a copy of the document taken
 * after the edit. The tests then walk the two trees side by side, matching blocks by position
 * because their pointers belong to different trees. They compare offsets and heights, the child
 * found at a y, selections and hotspots found at points, and the pixels drawn.
 */
#include "DisplayFixture.h"
#include "app/Bitmap.h"
#include "app/Canvas.h"
#include "display/CompositeDisplayNode.h"
#include "display/FindHotspotContext.h"
#include "display/FindSelectionContext.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "selection/Hotspot.h"
#include "selection/Selection.h"
#include "tests/carets/TreeChecks.h"

#include <cctype>
#include <functional>
#include <memory>
#include <sstream>
#include <typeinfo>

// After an edit in the middle of a document, the offsets the blocks keep
// from layout (and that drawing and the searches read) are those a fresh
// layout of the edited document gives.

namespace {

const char* styles = "<element name='doc' display='block'/>"
					 "<element name='p' display='block' margin-top='6px' margin-bottom='10px'/>"
					 "<element name='sec' display='block' margin-top='3px' margin-bottom='2px'/>"
					 "<element name='h' display='block' margin-top='12px' margin-bottom='20px'/>"
					 "<element name='e' display='block' margin-top='5px' margin-bottom='5px'/>"
					 "<element name='neg' display='block' margin-top='-8px' margin-bottom='-30px'/>"
					 "<element name='a' display='block' margin-top='4px' link='x'/>"
					 "<element name='hide' display='none'/>"
					 "<element name='ul' display='block' margin-left='10px'/>"
					 "<element name='li' display='block' margin-bottom='2px'><display-contents>"
					 "<display-element display='inline' marker='outside'>*&#160;</display-element>"
					 "<all-contents/></display-contents></element>";

// The index n counts elements only: the type is tested first, so text nodes never use it up. For n
// = 1 the first element fails with n at 1 and lowers it to 0, and the second matches. Callers use
// the result at once, so the child must exist.
Element* ChildElement(Node* parent, int n)
{
	for (Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && n-- == 0)
			return static_cast<Element*>(child);
	}
	return nullptr;
}

Element* Make(const char* tag, const char* text = nullptr)
{
	Element* element = Document::CreateElement(tag);
	if (text)
		element->AppendChild(Document::CreateTextNode(text));
	return element;
}

struct Case {
	const char* name;
	const char* xml;
	std::function<void(Element* doc)> edit;
};

// GoogleTest finds this by its name and argument type and prints the case's name in reports
// instead of the raw bytes of the struct.
void PrintTo(const Case& edit, std::ostream* out)
{
	*out << edit.name;
}

const Case cases[] = {
	{"text grows a middle paragraph", "<doc><p>a</p><p>b</p><p>c</p></doc>",
     [](Element* doc) {
		 // At 8px a character a 120px line holds 15. "b bbbbbbbbbb" takes 12 and the last word no
		 // longer fits, so the paragraph goes from one line to two and what lies below moves by
		 // 13px.
		 static_cast<Text*>(ChildElement(doc, 1)->FirstChild())->AppendData(" bbbbbbbbbb bbbbbbbbbb");
	 }},
	{"a paragraph inserted in the middle", "<doc><p>a</p><h>b</h><p>c</p></doc>",
     [](Element* doc) { doc->InsertBefore(Make("p", "new"), ChildElement(doc, 2)); }},
	{"a middle block removed", "<doc><p>a</p><h>b</h><p>c</p></doc>",
     [](Element* doc) { delete doc->RemoveChild(ChildElement(doc, 1)); }},
	{"the first child of a nested section removed",
     "<doc><p>a</p><sec><sec><h>b</h><p>c</p></sec><p>d</p></sec><p>e</p></doc>",
     [](Element* doc) {
		 // Taking out the h leaves a paragraph first in both nested sections, so the top margin
		 // that reaches out through them comes from 6px instead of 12px.
		 Element* inner = ChildElement(ChildElement(doc, 1), 0);
		 delete inner->RemoveChild(ChildElement(inner, 0));
	 }},
	{"the last child of a nested section removed",
     "<doc><p>a</p><sec><p>b</p><sec><p>c</p><h>d</h></sec></sec><p>e</p></doc>",
     [](Element* doc) {
		 Element* inner = ChildElement(ChildElement(doc, 1), 1);
		 delete inner->RemoveChild(ChildElement(inner, 1));
	 }},
	{"a new first child of a section", "<doc><p>a</p><sec><p>b</p></sec><p>c</p></doc>",
     [](Element* doc) {
		 Element* sec = ChildElement(doc, 1);
		 sec->InsertBefore(Make("h", "first"), sec->FirstChild());
	 }},
	{"an empty block inserted", "<doc><p>a</p><p>b</p></doc>",
     [](Element* doc) { doc->InsertBefore(Make("e"), ChildElement(doc, 1)); }},
	{"an empty block filled", "<doc><p>a</p><e/><p>b</p></doc>",
     [](Element* doc) { ChildElement(doc, 1)->AppendChild(Document::CreateTextNode("now full")); }},
	{"a hidden child inserted and a neighbour grown", "<doc><p>a</p><hide>x</hide><p>b</p></doc>",
     [](Element* doc) {
		 doc->InsertBefore(Make("hide", "y"), ChildElement(doc, 2));
		 static_cast<Text*>(ChildElement(doc, 0)->FirstChild())->AppendData(" aaaaaaaaaa aaaaaaaaaa");
	 }},
	{"loose text between blocks in a generated block", "<doc><p>a</p><p>b</p><p>c</p></doc>",
     [](Element* doc) { doc->InsertBefore(Document::CreateTextNode("loose words"), ChildElement(doc, 1)); }},
	{"negative margins overlap blocks", "<doc><p>a</p><neg>b</neg><p>c</p><neg>d</neg><p>e</p></doc>",
     [](Element* doc) {
		 // A bottom margin of -30px outweighs a 13px line, so a later block can start above an
		 // earlier one and tops need not rise in order.
		 static_cast<Text*>(ChildElement(doc, 1)->FirstChild())->AppendData(" bbbbbbbbbb bbbbbbbbbb");
	 }},
	{"a link block moves down", "<doc><p>a</p><p>b</p><a>link</a><p>c</p></doc>",
     [](Element* doc) { doc->InsertBefore(Make("h", "head"), ChildElement(doc, 1)); }},
	{"an item starting with a block grows", "<doc><ul><li><p>a</p><p>b</p></li><li>c</li></ul><p>d</p></doc>",
     [](Element* doc) {
		 Element* item = ChildElement(ChildElement(doc, 0), 0);
		 static_cast<Text*>(ChildElement(item, 0)->FirstChild())->AppendData(" aaaaaaaaaa aaaaaaaaaa");
	 }},
	{"an item removed from the middle of a list", "<doc><ul><li>a</li><li><p>b</p></li><li>c</li></ul></doc>",
     [](Element* doc) {
		 Element* list = ChildElement(doc, 0);
		 delete list->RemoveChild(ChildElement(list, 1));
	 }},
};

class BlockOffsetTest : public DisplayTest, public ::testing::WithParamInterface<Case> {
protected:
	static constexpr int width = 120;

	void SetUp() override
	{
		// The order matters: the edit must meet a tree already laid out, and the copy must be
		// taken after the edit, or the two directors would show different documents.
		Show(GetParam().xml, styles, width);
		GetParam().edit(Doc()->DocumentElement());
		copy = std::make_unique<TreeChecks::CopySource>(Doc());
		// The director takes the page's width, so both side margins are added to leave the same
		// 120px for layout.
		fresh = std::make_unique<RenderDirector>(copy.get(), width + 2 * RenderDirector::pageHMargin, stylesheet.get());
	}

	DocumentDisplayNode* Fresh() { return fresh->GetDocDisplayNode(); }

	// Members are destroyed in reverse order, so fresh, which was given a plain pointer to copy,
	// goes before it.
	std::unique_ptr<TreeChecks::CopySource> copy;
	std::unique_ptr<RenderDirector> fresh;
};

bool HoldsBlocks(DisplayNode* node)
{
	return node->GetDisplayType() == DisplayType::Block && !node->IsLeafBlock();
}

// Every block holding blocks, in document order.
void CollectBlockHolders(DisplayNode* node, std::vector<CompositeDisplayNode*>& holders)
{
	if (!HoldsBlocks(node))
		return;
	holders.push_back(dynamic_cast<CompositeDisplayNode*>(node));
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		CollectBlockHolders(child, holders);
}

// A holder comes before the holders inside it, so entry n of two trees of the same shape is the
// same block in both.
std::vector<CompositeDisplayNode*> BlockHolders(DisplayNode* root)
{
	std::vector<CompositeDisplayNode*> holders;
	CollectBlockHolders(root, holders);
	return holders;
}

// Turns a child into its position, which can be compared between trees where a pointer cannot; -1
// when it is not among the parent's blocks.
int IndexOf(CompositeDisplayNode* parent, BlockableDisplayNode* child)
{
	const auto& blocks = parent->ChildBlocks();
	for (size_t i = 0; i < blocks.size(); ++i) {
		if (blocks[i] == child)
			return (int) i;
	}
	return -1;
}

std::string Describe(const Rectangle& bounds)
{
	std::ostringstream out;
	out << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
	return out.str();
}

// Gives the kind of selection and its bounds, enough to compare selections from two trees. The
// null test comes first, since typeid on a null object throws.
std::string Describe(Selection* selection)
{
	if (!selection)
		return "none";
	return std::string(typeid(*selection).name()) + " " + Describe(selection->Bounds());
}

std::string SelectionAt(DocumentDisplayNode* root, int x, int y)
{
	FindSelectionContext context(x, y);
	std::unique_ptr<Selection> selection(root->BlockFindSelection(&context));
	return Describe(selection.get());
}

std::string HotspotAt(DisplayDirector* director, int x, int y)
{
	FindHotspotContext context(director, x, y);
	std::unique_ptr<Hotspot> hotspot(director->GetDocDisplayNode()->BlockFindHotspot(&context));
	return hotspot ? Describe(hotspot->Bounds()) : "none";
}

}  // namespace

TEST_P(BlockOffsetTest, StoredOffsetsAreThoseOfAFreshLayout)
{
	// A differing dump ends the test here, since the loops below pair holders and children by
	// index and need trees of the same shape.
	ASSERT_EQ(Dump(), DisplayTreeDump::Dump(Fresh(), true));
	std::vector<CompositeDisplayNode*> shown = BlockHolders(Root());
	std::vector<CompositeDisplayNode*> made = BlockHolders(Fresh());
	ASSERT_EQ(shown.size(), made.size());
	for (size_t n = 0; n < shown.size(); ++n) {
		const auto& shownBlocks = shown[n]->ChildBlocks();
		const auto& madeBlocks = made[n]->ChildBlocks();
		ASSERT_EQ(shownBlocks.size(), madeBlocks.size()) << "block holder " << n;
		for (size_t i = 0; i < shownBlocks.size(); ++i) {
			EXPECT_EQ(shownBlocks[i]->OffsetTop(), madeBlocks[i]->OffsetTop()) << "holder " << n << " child " << i;
			EXPECT_EQ(shownBlocks[i]->Height(), madeBlocks[i]->Height()) << "holder " << n << " child " << i;
		}
	}
}

TEST_P(BlockOffsetTest, TheChildAtAYIsTheOneWhoseBoxHoldsIt)
{
	std::vector<CompositeDisplayNode*> shown = BlockHolders(Root());
	std::vector<CompositeDisplayNode*> made = BlockHolders(Fresh());
	ASSERT_EQ(shown.size(), made.size());
	for (size_t n = 0; n < shown.size(); ++n) {
		const auto& madeBlocks = made[n]->ChildBlocks();
		for (int y = -4; y <= made[n]->Height() + 4; ++y) {
			// The first child, in order, whose box holds y.
			int expected = -1;
			// A plain scan gives the expected answer. Both edges count as inside, so of boxes 0 to
			// 13 and 13 to 26 the first has y = 13; a y in the gap a margin leaves gives -1.
			for (size_t i = 0; i < madeBlocks.size() && expected < 0; ++i) {
				if (madeBlocks[i]->OffsetTop() <= y && y <= madeBlocks[i]->OffsetTop() + madeBlocks[i]->Height())
					expected = (int) i;
			}
			// The fresh tree tests the search itself, the edited one the offsets the search reads
			// after an edit.
			BlockableDisplayNode* madeChild = made[n]->ChildBlockAt(y);
			EXPECT_EQ(madeChild ? IndexOf(made[n], madeChild) : -1, expected) << "holder " << n << " y " << y;
			BlockableDisplayNode* shownChild = shown[n]->ChildBlockAt(y);
			EXPECT_EQ(shownChild ? IndexOf(shown[n], shownChild) : -1, expected) << "holder " << n << " y " << y;
		}
	}
}

TEST_P(BlockOffsetTest, ClicksAndHotspotsFindWhatTheyFindInAFreshLayout)
{
	int height = Fresh()->Height();
	for (int y = -3; y <= height + 3; ++y) {
		for (int x : {2, 20, 90}) {
			EXPECT_EQ(SelectionAt(Root(), x, y), SelectionAt(Fresh(), x, y)) << "x " << x << " y " << y;
			EXPECT_EQ(HotspotAt(director.get(), x, y), HotspotAt(fresh.get(), x, y)) << "x " << x << " y " << y;
		}
	}
}

TEST_P(BlockOffsetTest, DrawingShowsWhatAFreshLayoutShows)
{
	int height = Fresh()->Height();
	// The whole page, and stretches that start and end inside blocks.
	for (auto [scroll, rows] : {std::pair{0, 0}, {7, 20}, {height / 2, 17}, {height - 5, 30}}) {
		// The last stretch starts 5px above the layout's bottom and asks for more rows than remain
		// of it.
		std::unique_ptr<Bitmap> shown = director->Render(scroll, rows);
		std::unique_ptr<Bitmap> made = fresh->Render(scroll, rows);
		Canvas* shownPixels = shown->NativeBitmap();
		Canvas* madePixels = made->NativeBitmap();
		ASSERT_EQ(shownPixels->PixelHeight(), madePixels->PixelHeight());
		int differing = 0;
		for (int y = 0; y < madePixels->PixelHeight(); ++y) {
			for (int x = 0; x < madePixels->PixelWidth(); ++x) {
				rgb_color a = shownPixels->PixelAt(x, y);
				rgb_color b = madePixels->PixelAt(x, y);
				differing += a.red != b.red || a.green != b.green || a.blue != b.blue;
			}
		}
		EXPECT_EQ(differing, 0) << "scrolled to " << scroll << ", " << rows << " rows";
	}
}

// The case's name as a test name: letters and digits, words joined by _.
static std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
	std::string name;
	for (const char* c = param.param.name; *c; ++c) {
		// Other characters are dropped, so case names must still differ once reduced: GoogleTest
		// needs unique test names. The cast is needed because isalnum is undefined for negative
		// char values.
		if (std::isalnum((unsigned char) *c))
			name += *c;
		else if (*c == ' ')
			name += '_';
	}
	return name;
}

INSTANTIATE_TEST_SUITE_P(EditsInTheMiddle, BlockOffsetTest, ::testing::ValuesIn(cases), CaseName);
