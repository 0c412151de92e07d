#include "CaretFixture.h"
#include "TreeChecks.h"
#include "app/Keys.h"
#include "dom/Text.h"
#include "tests/support/RandomEdits.h"

#include <random>
#include <string>

using namespace TreeChecks;

// Long runs of keys and clicks at random points: after every step the
// display tree is the one a fresh build of the document gives, and undoing
// everything gives back the document byte for byte, redoing everything the
// final one.
TEST_F(CaretTest, RandomEditsKeepTheTreeAndUndoEverything)
{
	const std::string original = "<doc><p>One two, \"three\" it's</p><p>a<em>bc de</em>f</p>"
								 "<quote><p>q--r</p></quote><label>n</label><pre>x  y\nz</pre><p/></doc>";
	const char* keysToPress[] = {"a", "Z", " ", "'", "\"", "-", "\xC3\xA9", "\b", "\b", "\x7f", "\n"};
	std::mt19937 random(20261222);
	const int width = 120;
	RandomEdits edits;
	edits.xml = [&] { return Xml(); };
	edits.UndoWith([&] { return keys.get(); });
	edits.step = [&](std::mt19937&, std::string& what) {
		int choice = (int) (random() % 20);
		if (choice < 11) {
			std::string key = keysToPress[choice];
			what = key == "\b" ? "backspace" : key == "\x7f" ? "delete" : key == "\n" ? "return" : key;
			Key(string_slice(key.data(), (unsigned int) key.size()));
		}
		else if (choice < 15) {
			bool option = choice >= 13;
			what = std::string(choice % 2 ? "right" : "left") + (option ? " word" : "");
			Key(choice % 2 ? Keys::RightArrowKey : Keys::LeftArrowKey, option ? Keys::optionModifier : 0);
		}
		else if (choice == 15) {
			what = "paste";
			if (keys->GetSelection() && keys->GetSelection()->CanPaste())
				Paste("x y\n\tz");
		}
		else if (choice < 17) {
			int x = (int) (random() % (unsigned) (width + 20));
			int y = (int) (random() % (unsigned) (Tree()->Height() + 20));
			what = "click " + std::to_string(x) + "," + std::to_string(y);
			FindSelectionContext context(x, y);
			if (Selection* found = Tree()->BlockFindSelection(&context)) {
				keys->SetSelection(found);
				keys->ClearDeletedSelections();
			}
		}
		else if (choice < 19) {
			what = "undo";
			Undo();
		}
		else {
			what = "redo";
			Redo();
		}
	};
	edits.check = [&] {
		std::string xml = Xml();
		ASSERT_EQ(UnshownTexts(Doc(), keys.get()), "") << xml;
		if (!ShowsBlankLooseText(Tree())) {
			ASSERT_EQ(Dump(), FreshDump(Doc(), stylesheet.get(), width)) << xml;
		}
		if (!keys->GetSelection())
			CaretAt(0, 0);
	};
	for (int run = 0; run < 4; run++) {
		Open(original, width);
		CaretAt(0, 0);
		edits.Run("run " + std::to_string(run), random, 150);
		if (HasFatalFailure())
			return;
		EXPECT_EQ(UnshownTexts(Doc(), keys.get()), "");
	}
}

// Backspace merges a paragraph into the deepest last element before it, an
// inline one too; a block among the merged children makes it a block.
TEST_F(CaretTest, MergingABlockIntoAnInlineElementRegroupsTheTree)
{
	Open("<doc><p>a<em>b</em></p><p>c<p>d</p></p></doc>");
	CaretAt(2, 0);
	ASSERT_EQ(Caret(), "glyphs 0 [|c]");
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>a<em>bc<p>d</p></em></p></doc>");
	EXPECT_EQ(Dump(), FreshDump(Doc(), stylesheet.get(), 400));
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>a<em>b</em></p><p>c<p>d</p></p></doc>");
	EXPECT_EQ(Dump(), FreshDump(Doc(), stylesheet.get(), 400));
}

// Return at the start of loose text beside a block leaves an empty text
// behind, which the block does not show; undoing puts the text back into it
// and it must show again.
TEST_F(CaretTest, ReturnBeforeLooseTextBesideABlockIsUndoneWhole)
{
	Open("<doc><p>a<em>b</em>cd<p>e</p></p></doc>");
	CaretAt(2, 0);
	ASSERT_EQ(Caret(), "glyphs 0 [|cd]");
	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>a<em>b</em></p><p>cd<p>e</p></p></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>a<em>b</em>cd<p>e</p></p></doc>");
	EXPECT_EQ(UnshownTexts(Doc(), keys.get()), "");
	EXPECT_EQ(Dump(), FreshDump(Doc(), stylesheet.get(), 400));
}
