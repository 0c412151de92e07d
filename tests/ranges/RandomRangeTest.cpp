#include "RangeFixture.h"

#include "display/DisplayTreeDump.h"
#include "dom/Text.h"
#include "tests/support/RandomEdits.h"
#include "tests/support/TreeChecks.h"

#include <cstdlib>
#include <random>
#include <string>

using namespace TreeChecks;

class RandomRangeTest : public RangeTest {
protected:
	std::string Dump() { return DisplayTreeDump::Dump(director->GetDocDisplayNode(), true); }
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
	RandomEdits edits;
	edits.xml = [&] { return Xml(); };
	edits.UndoWith([&] { return director.get(); });
	edits.step = [&](std::mt19937&, std::string& what) {
		int choice = (int) (random() % 16);
		BPoint point((float) (random() % (unsigned) (width + 10)),
		             (float) (random() % (unsigned) (director->GetDocumentHeight() + 10)));
		BPoint other((float) (random() % (unsigned) (width + 10)),
		             (float) (random() % (unsigned) (director->GetDocumentHeight() + 10)));
		std::string at = std::to_string((int) point.x) + "," + std::to_string((int) point.y);
		what = "on " + Selected() + ": ";
		if (choice < 6) {
			what += std::string("key ") + (choice == 3 ? "backspace" : choice == 4 ? "delete" : keysToPress[choice]);
			Key(keysToPress[choice]);
		}
		else if (choice == 6) {
			what += "click " + at;
			Click(point);
		}
		else if (choice == 7) {
			what += "double click " + at;
			DoubleClick(point);
			if (random() % 2) {
				what += " and again";
				Click(point, 2);
			}
		}
		else if (choice == 8) {
			what += "shift-click " + at;
			ShiftClick(point);
		}
		else if (choice == 9) {
			what += "double click and drag from " + at;
			Click(point);
			Press({point, other}, 2);
		}
		else if (choice == 10) {
			what += "copy";
			director->CopyToClipboard();
		}
		else if (choice == 11) {
			what += "paste";
			director->Paste();
		}
		else if (choice == 12) {
			what += "cut";
			director->Cut();
		}
		else if (choice == 13) {
			what += "tag name";
			Rename(random() % 2 ? "em" : "b");
		}
		else if (choice == 14) {
			what += "undo";
			Undo();
		}
		else {
			what += "redo";
			Redo();
		}
		what += " -> " + Selected();
	};
	edits.check = [&] {
		if (!ShowsBlankLooseText(director->GetDocDisplayNode())) {
			ASSERT_EQ(Dump(), FreshDump(Doc(), stylesheet.get(), width)) << Xml();
		}
		// Whatever is selected can still say where it is.
		if (Selection* selection = Current()) {
			selection->Bounds();
			Strokes(selection);
		}
	};
	for (int run = 0; run < 6; run++) {
		Open(original, width);
		platform.SetClipboardText("x y");
		edits.Run("run " + std::to_string(run), random, 120);
		if (HasFatalFailure())
			return;
	}
}
