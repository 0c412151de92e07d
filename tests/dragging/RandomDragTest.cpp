#include "DragFixture.h"

#include "display/DisplayTreeDump.h"
#include "tests/support/RandomEdits.h"
#include "tests/support/TreeChecks.h"

#include <cstdlib>
#include <random>
#include <string>

using namespace TreeChecks;

// Long runs of selecting at random (clicks, double clicks that promote up
// to elements and blocks, runs of blocks) and dragging the selection to a
// random point, moving or copying, with undo and redo between: after every
// step the display tree is the one a fresh build of the document gives;
// undoing everything gives back the document, redoing everything the
// final one.
TEST_F(DragTest, RandomDragsAndDropsUndoAndRedoEverything)
{
	const std::string body = "<p>One two <em>three <b>four</b> five</em> six</p>"
							 "<div><p>a<em>bc de</em>f <q>gh ij</q> k</p><p>seven, (eight) nine</p></div>"
							 "<label>Ann <em>Lee</em></label><p>long words on several lines <b>of</b> text</p>";
	// DRAGS_SEED runs another sequence, for hunting faults by hand.
	std::mt19937 random(getenv("DRAGS_SEED") ? (unsigned) atoi(getenv("DRAGS_SEED")) : 20261225u);
	const int width = 140;
	int drops = 0;
	RandomEdits edits;
	edits.xml = [&] { return Xml(); };
	edits.UndoWith([&] { return director.get(); });
	auto randomPoint = [&] {
		return BPoint((float) (random() % (unsigned) (width + 10)),
		              (float) (random() % (unsigned) (director->GetDocumentHeight() + 10)));
	};
	edits.step = [&](std::mt19937&, std::string& what) {
		int choice = (int) (random() % 11);
		BPoint point = randomPoint();
		std::string at = std::to_string((int) point.x) + "," + std::to_string((int) point.y);
		what = "on " + Selected() + ": ";
		if (choice < 3) {
			what += "double click " + at;
			DoubleClick(point);
			for (int more = (int) (random() % 4); more > 0; --more) {
				what += " and again";
				Click(point, 2);
			}
		}
		else if (choice == 3) {
			what += "shift-click " + at;
			ShiftClick(point);
		}
		else if (choice == 4) {
			what += "undo";
			Undo();
		}
		else if (choice == 5) {
			what += "redo";
			Redo();
		}
		else {
			Selection* selection = Current();
			if (!selection) {
				what += "nothing to drag";
				return;
			}
			// A point on the selection to press at.
			Rectangle bounds = selection->Bounds();
			BPoint from;
			bool found = false;
			for (int tries = 0; tries < 40 && !found; ++tries) {
				from = BPoint(bounds.left + (float) (random() % (unsigned) (bounds.Width() + 1)),
				              bounds.top + (float) (random() % (unsigned) (bounds.Height() + 1)));
				found = selection->ContainsPoint(from);
			}
			if (!found) {
				what += "no point on the selection";
				return;
			}
			bool copy = random() % 3 == 0;
			BPoint to = randomPoint();
			what += std::string(copy ? "copy" : "move") + " from " + std::to_string((int) from.x) + "," +
			        std::to_string((int) from.y) + " to " + std::to_string((int) to.x) + "," +
			        std::to_string((int) to.y);
			std::string before = Xml();
			Drag({from, randomPoint(), to}, {0, 0, copy ? Keys::optionModifier : 0});
			if (Xml() != before)
				drops++;
		}
		what += " -> " + Selected();
	};
	edits.check = [&] {
		if (!ShowsBlankLooseText(director->GetDocDisplayNode())) {
			ASSERT_EQ(DisplayTreeDump::Dump(director->GetDocDisplayNode(), true),
			          FreshDump(Doc(), stylesheet.get(), width))
				<< Xml();
		}
		if (Selection* selection = Current()) {
			selection->Bounds();
			Strokes(selection);
		}
	};
	for (int run = 0; run < 6; run++) {
		OpenDoc(body, width);
		edits.Run("run " + std::to_string(run), random, 80);
		if (HasFatalFailure())
			return;
	}
	EXPECT_GT(drops, 0) << "the runs drop something often";
}
