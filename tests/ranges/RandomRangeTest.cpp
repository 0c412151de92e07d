#include "RangeFixture.h"

#include "display/DisplayTreeDump.h"
#include "display/GeneratedLeafBlock.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

#include <cstdlib>
#include <random>
#include <string>

namespace {

// A copy of a document, empty texts and all (which XML text would lose).
class CopySource : public DocumentSource {
public:
	explicit CopySource(Document* document) : copy(static_cast<Document*>(document->CloneNode(true))) {}
	Document* GetDocument() override { return copy.get(); }
	string_slice GetWindowTitle() override { return "copy"; }
	bool Save() override { return true; }

private:
	std::unique_ptr<Document> copy;
};

// Whether the tree shows a text of white space alone among blocks: kept
// while the user edits, left out by a fresh build.
bool ShowsBlankLooseText(DisplayNode* node)
{
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		auto* text = dynamic_cast<TextDisplayNode*>(child);
		if (text && std::string(node->ClassName()) == "GeneratedLeafBlock" && text->GetText()->IsIgnorableWhitespace())
			return true;
		if (!text && ShowsBlankLooseText(child))
			return true;
	}
	return false;
}

}  // namespace

class RandomRangeTest : public RangeTest {
protected:
	std::string Dump() { return DisplayTreeDump::Dump(director->GetDocDisplayNode(), true); }
	std::string FreshDump(int width)
	{
		CopySource copy(Doc());
		RenderDirector fresh(&copy, width + 2 * RenderDirector::pageHMargin, stylesheet.get());
		return DisplayTreeDump::Dump(fresh.GetDocDisplayNode(), true);
	}
	void Rename(const char* name)
	{
		auto* tagged = dynamic_cast<TagSelection*>(Current());
		if (!tagged || dynamic_cast<PointSelection*>(tagged))
			return;
		{
			DisplayDirector::RefreshCycle cycle(director.get());
			tagged->TagNameChanged(name, director.get());
		}
		director->ClearDeletedSelections();
	}
};

// Long runs of clicks, double clicks, shift-clicks, drags, keys, copies,
// pastes, wrapping and renaming at random: after every step the display
// tree is the one a fresh build of the document gives; undoing everything
// gives back the document, redoing everything the final one. Under the
// address checker this also holds every selection to the glyphs it points
// at.
TEST_F(RandomRangeTest, RandomEditsOfRangesAndElementsUndoAndRedoEverything)
{
	const std::string original = "<doc><p>One two <em>three <b>four</b> five</em> six</p>"
	                             "<p>a<em>bc de</em>f <q>gh ij</q> k</p><label>Ann <em>Lee</em></label>"
	                             "<p>long words on several lines <b>of</b> text</p></doc>";
	const char* keysToPress[] = {"a", "Z", " ", "\b", "\x7f", "\n"};
	// RANGES_SEED runs another sequence, for hunting faults by hand.
	std::mt19937 random(getenv("RANGES_SEED") ? (unsigned) atoi(getenv("RANGES_SEED")) : 20261222u);
	const int width = 120;
	for (int run = 0; run < 6; run++) {
		SCOPED_TRACE("run " + std::to_string(run));
		Open(original, width);
		platform.SetClipboardText("x y");
		const std::string before = Xml();
		for (int step = 0; step < 120; step++) {
			int choice = (int) (random() % 16);
			BPoint point((float) (random() % (unsigned) (width + 10)),
			             (float) (random() % (unsigned) (director->GetDocumentHeight() + 10)));
			BPoint other((float) (random() % (unsigned) (width + 10)),
			             (float) (random() % (unsigned) (director->GetDocumentHeight() + 10)));
			std::string at = std::to_string((int) point.x) + "," + std::to_string((int) point.y);
			std::string what;
			std::string selectedBefore = Selected();
			std::string xmlBefore = Xml();
			try {
			if (choice < 6) {
				what = std::string("key ") + (choice == 3 ? "backspace" : choice == 4 ? "delete" : keysToPress[choice]);
				Key(keysToPress[choice]);
			}
			else if (choice == 6) {
				what = "click " + at;
				Click(point);
			}
			else if (choice == 7) {
				what = "double click " + at;
				DoubleClick(point);
				if (random() % 2) {
					what += " and again";
					Click(point, 2);
				}
			}
			else if (choice == 8) {
				what = "shift-click " + at;
				ShiftClick(point);
			}
			else if (choice == 9) {
				what = "double click and drag from " + at;
				Click(point);
				Press({point, other}, 2);
			}
			else if (choice == 10) {
				what = "copy";
				director->CopyToClipboard();
			}
			else if (choice == 11) {
				what = "paste";
				director->Paste();
			}
			else if (choice == 12) {
				what = "cut";
				director->Cut();
			}
			else if (choice == 13) {
				what = "tag name";
				Rename(random() % 2 ? "em" : "b");
			}
			else if (choice == 14) {
				what = "undo";
				Undo();
			}
			else {
				what = "redo";
				Redo();
			}
			}
			catch (const InternalException& e) {
				string_slice d = e.Description();
				FAIL() << "step " << step << ": " << what << " on " << selectedBefore << ": " << std::string(d.begin(), d.end()) << "\n" << xmlBefore;
			}
			SCOPED_TRACE("step " + std::to_string(step) + ": " + what + " -> " + Selected());
			if (!ShowsBlankLooseText(director->GetDocDisplayNode())) {
				ASSERT_EQ(Dump(), FreshDump(width)) << Xml();
			}
			// Whatever is selected can still say where it is.
			if (Selection* selection = Current()) {
				selection->Bounds();
				Strokes(selection);
			}
		}
		std::string final = Xml();
		int undone = 0;
		while (director->CanUndo()) {
			Undo();
			undone++;
		}
		EXPECT_EQ(Xml(), before);
		for (int i = 0; i < undone; i++)
			Redo();
		EXPECT_EQ(Xml(), final);
	}
}
