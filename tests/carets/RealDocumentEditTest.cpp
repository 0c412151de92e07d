#include "CaretFixture.h"
#include "TreeChecks.h"
#include "app/Keys.h"
#include "display/DisplayValueNode.h"
#include "dom/DOMUtils.h"
#include "selection/BetweenBlocksSelection.h"
#include "selection/BlockElementSelection.h"
#include "selection/BlocksSelection.h"
#include "selection/GlyphsSelection.h"
#include "selection/InlineElementSelection.h"
#include "style/CompositeStylesheet.h"
#include "tests/support/EditedDocuments.h"
#include "tests/support/RandomEdits.h"

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace TreeChecks;

namespace {

// The keys a user types, each a step of its own.
const char* typedKeys[] = {"a", "W", " ", "'", "\"", "-", "\xC3\xA9", "\xE2\x82\xAC", "\b", "\b", "\x7f", "\n"};

// The kind of selection, for the kinds that are more than a caret.
const char* KindOf(Selection* selection)
{
	if (dynamic_cast<GlyphsSelection*>(selection))
		return "range";
	if (dynamic_cast<InlineElementSelection*>(selection))
		return "inline element";
	if (dynamic_cast<BlockElementSelection*>(selection))
		return "block element";
	if (dynamic_cast<BlocksSelection*>(selection))
		return "run of blocks";
	if (dynamic_cast<BetweenBlocksSelection*>(selection))
		return "between blocks";
	return nullptr;
}

// How many elements the document holds: a paste that keeps structure adds
// some.
int CountElements(Node* root)
{
	int count = 0;
	for (Node* node = root; node; node = DOMUtils::NextInTree(node, root))
		count += node->NodeType() == NodeType::Element;
	return count;
}

std::string KeyName(const std::string& key)
{
	if (key == "\b")
		return "backspace";
	if (key == "\x7f")
		return "delete";
	if (key == "\n")
		return "return";
	return "\"" + key + "\"";
}

}  // namespace

// Documents shown with the shipped stylesheets and the installed fonts.
class RealDocumentEditTest : public CaretTest {
protected:
	RealDocumentEditTest() { UseShippedStylesheets(); }
	~RealDocumentEditTest() override { keys.reset(); }

	// With firstView, only that much of the document is laid out at first.
	void OpenShipped(const std::string& xml, int width, int firstView = 0) { OpenKeys(xml, width, firstView); }

	// A caret at a random offset of a random text, when the document shows
	// any text.
	void RandomCaret(std::mt19937& random)
	{
		std::vector<TextDisplayNode*> texts = Texts();
		if (texts.empty())
			return;
		TextDisplayNode* text = texts[random() % texts.size()];
		unsigned long length = text->GetText()->Length();
		unsigned long offset = random() % (length + 1);
		string_slice data = text->GetText()->Data();
		// On the first byte of a character.
		while (offset > 0 && offset < length && ((unsigned char) data.begin()[offset] & 0xC0) == 0x80)
			offset--;
		keys->SetSelection(text->GetSelectionAtOffset((int) offset));
		keys->ClearDeletedSelections();
	}

	// A point anywhere on the page or just beside it.
	BPoint RandomPoint(std::mt19937& random, int width)
	{
		int x = (int) (random() % (unsigned) (width + 40)) - 20;
		int y = (int) (random() % (unsigned) (Tree()->Height() + 40)) - 20;
		return BPoint((float) x, (float) y);
	}

	static std::string At(BPoint point) { return std::to_string((int) point.x) + "," + std::to_string((int) point.y); }

	void Select(Selection* selection)
	{
		keys->SetSelection(selection);
		keys->ClearDeletedSelections();
	}

	// A click at the point, then a double click and promotions on: each
	// further click promotes to the next range or element up.
	std::string DoubleClicks(BPoint point, int promotions)
	{
		FindSelectionContext context((int) point.x, (int) point.y);
		Select(Tree()->BlockFindSelection(&context));
		for (int i = 0; i < promotions && keys->GetSelection(); i++) {
			{
				DisplayDirector::RefreshCycle cycle(keys.get());
				keys->GetSelection()->Promote(keys.get());
			}
			keys->ClearDeletedSelections();
		}
		return std::to_string(promotions + 1) + " clicks at " + At(point);
	}

	// Structure moved between places: a word, an element or a block made
	// by double clicks, perhaps grown by a shift-click, copied, and pasted
	// where a click elsewhere lands.
	std::string CopyAndPasteStep(std::mt19937& random, int width)
	{
		BPoint point = RandomPoint(random, width);
		std::string step = DoubleClicks(point, 1 + (int) (random() % 3));
		if (random() % 2)
			step += ", " + SelectionStep(1, random, width);
		step += ", " + SelectionStep(2, random, width);
		point = RandomPoint(random, width);
		FindSelectionContext target((int) point.x, (int) point.y);
		Select(Tree()->BlockFindSelection(&target));
		return step + ", click at " + At(point) + ", " + SelectionStep(3, random, width);
	}

	// The steps with the pointer and the clipboard that make and use ranges
	// and block selections, as the window's director does them.
	std::string SelectionStep(unsigned choice, std::mt19937& random, int width)
	{
		Selection* selection = keys->GetSelection();
		if (choice == 0) {
			BPoint point = RandomPoint(random, width);
			return DoubleClicks(point, 1 + (int) (random() % 4));
		}
		if (choice == 1) {
			// A shift-click grows the selection from its anchor.
			BPoint point = RandomPoint(random, width);
			if (selection) {
				Selection* extended = selection->ExtendTo(point);
				if (extended != selection) {
					{
						DisplayDirector::RefreshCycle cycle(keys.get());
						keys->SetSelection(extended);
					}
					keys->ClearDeletedSelections();
				}
			}
			return "shift-click at " + At(point);
		}
		if (choice == 2) {
			// Through the clipboard, as the copy command does: XML and
			// the text as shown.
			if (selection && selection->CanCopy()) {
				keys->CopyToClipboard();
				const char* kind = KindOf(selection);
				if (kind)
					kindsSeen.insert(kind);
				copiedKind = kind && platform.ClipboardData("text/xml").find('<') != std::string::npos ? kind : "";
				return std::string("copy of a ") + (kind ? kind : "selection");
			}
			return "copy";
		}
		std::string clipboard = platform.ClipboardData("text/xml");
		if (clipboard.empty())
			clipboard = "text " + platform.ClipboardData("text/plain");
		if (selection && selection->CanPaste()) {
			int elements = CountElements(Doc());
			keys->Paste();
			keys->ClearDeletedSelections();
			if (!copiedKind.empty() && CountElements(Doc()) > elements)
				structuredPastes.insert(copiedKind);
		}
		return "paste of " + clipboard;
	}

	// One random step; answers what it was.
	std::string RandomStep(std::mt19937& random, int width)
	{
		unsigned choice = random() % 30;
		if (choice == 27)
			return CopyAndPasteStep(random, width);
		if (choice >= 24)
			return SelectionStep(choice < 27 ? choice - 24 : 3, random, width);
		if (choice < std::size(typedKeys)) {
			std::string key = typedKeys[choice];
			Key(string_slice(key.data(), (unsigned int) key.size()));
			return KeyName(key);
		}
		if (choice < 16) {
			bool right = choice % 2, word = choice >= 14;
			Key(right ? Keys::RightArrowKey : Keys::LeftArrowKey, word ? Keys::optionModifier : 0);
			return std::string(right ? "right" : "left") + (word ? " word" : "");
		}
		if (choice < 19) {
			int x = (int) (random() % (unsigned) (width + 40)) - 20;
			int y = (int) (random() % (unsigned) (Tree()->Height() + 40)) - 20;
			FindSelectionContext context(x, y);
			keys->SetSelection(Tree()->BlockFindSelection(&context));
			keys->ClearDeletedSelections();
			return "click " + std::to_string(x) + "," + std::to_string(y);
		}
		if (choice == 19)
			return SelectionStep(3, random, width);
		if (choice < 22) {
			Undo();
			return "undo";
		}
		Redo();
		return "redo";
	}

	// The random runs on the real documents; with firstView, each opened
	// with only that much laid out and the rest laid out a block now and
	// then between the steps, as a window does between events, until a
	// random step at which whatever still waits is laid out at once.
	void RunOnRealDocuments(const std::vector<unsigned>& seeds, int firstView = 0)
	{
		struct Case {
			const char* name;
			std::string xml;
		} documents[] = {
			{"article", EditedDocuments::article},
			{"reply", EditedDocuments::reply},
			{"new XHTML document", EditedDocuments::Shipped(SourceDir() + "/", "Prototype Documents/XHTML Document")},
			{"new e-mail message", EditedDocuments::Shipped(SourceDir() + "/", "Prototype Documents/E-mail Message")},
		};
		const int steps = 160;
		const int width = 360;
		int stepsDone = 0;
		int finishLayoutAt = 0;
		RandomEdits edits;
		edits.xml = [&] { return Xml(); };
		edits.UndoWith([&] { return keys.get(); });
		edits.step = [&](std::mt19937& random, std::string& what) {
			what = RandomStep(random, width);
			stepsDone++;
			if (keys->LayoutPending() && random() % 3 == 0) {
				keys->LayOutSlice([] { return true; });
				what += ", a block laid out";
			}
		};
		edits.check = [&] {
			std::string xml = Xml();
			ASSERT_EQ(BrokenLinks(Doc()), "") << xml;
			ASSERT_EQ(UnshownTexts(Doc(), keys.get()), "") << xml;
			if (keys->LayoutPending() && stepsDone >= finishLayoutAt)
				keys->FinishLayout();
			// A dump lays out what still waits: only once that is done.
			if (!keys->LayoutPending() && !ShowsBlankLooseText(Tree())) {
				ASSERT_EQ(FirstDifference(Dump(), FreshDump(Doc(), nullptr, width)), "") << xml;
			}
			if (const char* kind = KindOf(keys->GetSelection()))
				kindsSeen.insert(kind);
			if (!keys->GetSelection())
				RandomCaret(edits.Random());
		};
		edits.checkUndone = [&] { ASSERT_EQ(BrokenLinks(Doc()), ""); };
		edits.checkEnd = [&] {
			EXPECT_EQ(BrokenLinks(Doc()), "");
			EXPECT_EQ(UnshownTexts(Doc(), keys.get()), "");
		};
		for (const Case& document : documents) {
			ASSERT_FALSE(document.xml.empty()) << document.name;
			for (unsigned seed : seeds) {
				std::mt19937 random(seed);
				OpenShipped(document.xml, width, firstView);
				if (firstView > 0) {
					ASSERT_TRUE(keys->LayoutPending()) << document.name;
					finishLayoutAt = 5 + (int) (random() % 40);
				}
				stepsDone = 0;
				// Until a copy, what another program put there.
				platform.SetClipboardText("pasted \"line\"\nand\tthe next");
				copiedKind.clear();
				ASSERT_EQ(BrokenLinks(Doc()), "");
				RandomCaret(random);
				edits.Run(std::string(document.name) + ", seed " + std::to_string(seed), random, steps);
				if (HasFatalFailure())
					return;
			}
		}
	}

	// The kind of selection whose elements the last copy took (none when
	// it took text only), and the kinds whose elements a paste put back.
	std::string copiedKind;
	std::set<std::string> structuredPastes;
	// The kinds of selection beyond the caret that were made.
	std::set<std::string> kindsSeen;
};

// Long random runs of typing, deleting, Return, arrows, clicks anywhere,
// double clicks up to blocks and beyond, shift-clicks over ranges and runs
// of blocks, copy, paste, undo and redo on real documents. After every step the document's
// links hold, every text with content is shown and the display tree is the
// one a fresh build gives; at the end undoing everything gives back the
// document byte for byte and redoing everything the edited one. Each run is
// named by its document and seed, and a failure by the steps that led to it.
TEST_F(RealDocumentEditTest, RandomEditsOnRealDocumentsKeepTheTreeAndUndoEverything)
{
	RunOnRealDocuments({1, 7, 33, 42, 1999, 314159, 20261222, 213});
	if (HasFatalFailure())
		return;
	// Every kind of selection beyond the caret is edited in some run.
	EXPECT_EQ(kindsSeen,
	          (std::set<std::string>{"range", "inline element", "block element", "run of blocks", "between blocks"}));
	// Ranges across elements, elements and blocks were copied and pasted
	// somewhere with their elements.
	EXPECT_EQ(structuredPastes, (std::set<std::string>{"range", "inline element", "block element", "run of blocks"}));
}

// The same on documents opened with only their first line laid out: the
// edits reach blocks that carry estimated heights, and the layout goes on
// between them. Once it is done the tree is the one a fresh build gives,
// and undoing everything gives back the document byte for byte.
TEST_F(RealDocumentEditTest, RandomEditsWhileTheDocumentIsStillLaidOutKeepTheTreeAndUndoEverything)
{
	RunOnRealDocuments({3, 11, 58, 2026, 90210}, 1);
}

namespace {

// The list numbers shown, in order.
void ShownValues(DisplayNode* node, std::string& out)
{
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (auto* value = dynamic_cast<DisplayValueNode*>(child)) {
			string_slice data = value->GetText()->Data();
			out += std::string(data.begin(), data.end()) + " ";
		}
		ShownValues(child, out);
	}
}

}  // namespace

// A new list item counts in the numbers of the items after it, and one
// taken away again gives them back.
TEST_F(RealDocumentEditTest, ListItemsAreNumberedAgainWhenOneComesOrGoes)
{
	OpenShipped("<html><body><ol><li>One</li><li>Two</li><li>Three</li></ol></body></html>", 360);
	auto numbers = [&] {
		std::string shown;
		ShownValues(Tree(), shown);
		return shown;
	};
	ASSERT_EQ(numbers(), "1. 2. 3. ");
	CaretAt(0, 3);
	Key("\n");
	EXPECT_EQ(Xml(), "<html><body><ol><li>One</li><li></li><li>Two</li><li>Three</li></ol></body></html>");
	EXPECT_EQ(numbers(), "1. 2. 3. 4. ");
	EXPECT_EQ(FirstDifference(Dump(), FreshDump(Doc(), nullptr, 360)), "");
	Undo();
	EXPECT_EQ(numbers(), "1. 2. 3. ");
	EXPECT_EQ(FirstDifference(Dump(), FreshDump(Doc(), nullptr, 360)), "");
}

// Backspace at the start of the body merges its paragraph into the empty
// title before it: the paragraph, shown before in the body's font, is laid
// out again in the title's, empty or not.
TEST_F(RealDocumentEditTest, ABlockMergedUnderAnotherFontIsLaidOutAgain)
{
	for (bool empty : {true, false}) {
		SCOPED_TRACE(empty ? "empty paragraph" : "paragraph with text");
		OpenShipped("<html><head><title>T</title></head><body><h1></h1><p>xy</p></body></html>", 360);
		CaretAt(1, 0);
		if (empty) {
			Key(Keys::DelKey);
			Key(Keys::DelKey);
		}
		const int heightBefore = Tree()->Height();
		Key("\b");
		ASSERT_EQ(Xml(), empty ? "<html><head><title>T</title></head><body><h1></h1></body></html>"
		                       : "<html><head><title>T</title></head><body><h1>xy</h1></body></html>");
		EXPECT_EQ(FirstDifference(Dump(), FreshDump(Doc(), nullptr, 360)), "");
		EXPECT_NE(Tree()->Height(), heightBefore);
	}
}
