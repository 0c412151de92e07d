/*
 * Drives the editor's actions with seeded random choices and leans on a shared runner to check,
 * undo and redo what they did. Each step either undoes, redoes, or puts a caret at a random place
 * and edits from there. That caret gives the text and byte offset the edit is built from, so both
 * are read before the edit is made. The random generator is shared by the choice of step, the
 * caret's place and the runner, so a seed fixes a whole run.
 */
#include "EditFixture.h"
#include "actions/AddCharsAction.h"
#include "actions/BackCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/MergeElementsAction.h"
#include "actions/MoveCharsAction.h"
#include "actions/RestoreSelectionAction.h"
#include "actions/SelectPointAction.h"
#include "display/TextDisplayNode.h"
#include "foundation/UTF8Utils.h"
#include "selection/PointSelection.h"
#include "tests/support/RandomEdits.h"
#include "tests/support/TreeChecks.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Long random runs of typing, deleting, Return, merging, undo and redo, as
// the carets build them. After every step the DOM links must hold and the
// display must be what a fresh build of the document shows; undoing
// everything must give back the original document, and redoing everything
// the final one.
class RandomEditTest : public EditTest {
protected:
	// Walks the tree depth first, so the texts come out in document order and a pick from the list
	// depends on nothing but the random number. A text counts as shown when its display node
	// belongs to the current director.
	void CollectShownTexts(Node* node, std::vector<Text*>& texts)
	{
		for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
			if (child->NodeType() == NodeType::Text) {
				DisplayNode* display = director->DisplayNodeFor(child, false);
				if (display && display->GetDisplayDirector() == director.get())
					texts.push_back(static_cast<Text*>(child));
			}
			CollectShownTexts(child, texts);
		}
	}

	// The distribution includes both ends, hence count - 1: Pick(13) gives 0 to 12. The count must
	// be at least 1.
	int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

	// A caret at a random character boundary of a random shown text.
	PointSelection* PlaceRandomCaret()
	{
		std::vector<Text*> texts;
		CollectShownTexts(Root(), texts);
		if (texts.empty())
			return nullptr;
		Text* text = texts[Pick((int) texts.size())];
		String data = text->Data();
		int offset = Pick((int) data.length() + 1);
		// Steps back to the first byte of a character: in a two-byte text holding é, offset 1
		// becomes 0. An offset equal to the length is left alone, as there is no byte to look at
		// there.
		while (offset > 0 && offset < (int) data.length() && !UTF8Utils::IsFirstByte(data.data()[offset]))
			offset--;
		auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(display->GetSelectionAtOffset(offset));
		// Null when the director ends up with another kind of selection, so callers have to check
		// even though a text was found.
		return dynamic_cast<PointSelection*>(director->GetSelection());
	}

	void RandomStep(std::string& choiceMade)
	{
		static const char* const typed[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "xy", " ", "'", "-", "\""};
		int choice = Pick(13);
		choiceMade = std::to_string(choice);
		if (choice == 0) {
			director->Undo();
			return;
		}
		if (choice == 1) {
			director->Redo();
			return;
		}
		PointSelection* caret = PlaceRandomCaret();
		if (!caret)
			return;
		Text* text = caret->GetTextNode()->GetText();
		int offset = (int) caret->CaretOffset();
		// The label is filled in before the edit changes the text, so it shows what the step
		// started from.
		choiceMade +=
			" at " + std::to_string(offset) + " of '" + std::string(text->Data().data(), text->Length()) + "'";
		String data = text->Data();
		switch (choice) {
			case 2:
			case 3:
			case 4:
				Perform(new AddCharsAction(typed[Pick(8)], text, offset));
				break;
			case 5:
				if (offset > 0) {
					// Finds where the character before the caret begins. In "café" with the caret
					// at 5, byte 4 continues é, so the start becomes 3. The count of 1 then stands
					// for that whole character.
					int start = offset - 1;
					while (start > 0 && !UTF8Utils::IsFirstByte(data.data()[start]))
						start--;
					Perform(new BackCharsAction(text, start, 1));
				}
				break;
			case 6:
				if (offset < (int) data.length())
					Perform(new BackCharsAction(text, offset, 1));
				break;
			case 7:
			case 8: {
				DisplayDirector::RefreshCycle cycle(director.get());
				caret->HandleReturn(offset, director.get());
				break;
			}
			case 9: {
				DisplayDirector::RefreshCycle cycle(director.get());
				caret->InsertTag("em", director.get());
				break;
			}
			case 10:
				// A word or so dragged to another place in the same or
				// another text.
				if (offset < (int) data.length()) {
					// Takes 1 to 4 bytes, cut to what is left of the text, then grows to the next
					// character boundary. One byte taken at the start of "€" becomes three, so a
					// move never cuts a character in half.
					unsigned long length = std::min<unsigned long>(1 + Pick(4), data.length() - offset);
					while (offset + length < data.length() && !UTF8Utils::IsFirstByte(data.data()[offset + length]))
						length++;
					// Placing the second caret replaces the selection, so from here on the code
					// works with text and offset and no longer with caret.
					PointSelection* drop = PlaceRandomCaret();
					if (!drop)
						break;
					Text* dest = drop->GetTextNode()->GetText();
					unsigned long at = drop->CaretOffset();
					// A drop inside the dragged run or at either edge of it is skipped: for offset
					// 4 and length 3 that is 4 to 7.
					if (dest == text && at >= (unsigned long) offset && at <= offset + length)
						break;
					Perform(new RestoreSelectionAction(
						new MoveCharsAction(text, offset, length, dest, at, 0, Pick(2), Pick(2), false)));
				}
				break;
			default: {
				auto* merge = new MergeElementsAction(caret->EnclosingLeafBlockElement());
				// An invalid merge was not handed to a composite yet, so it is deleted here.
				if (!merge->IsValid()) {
					delete merge;
					break;
				}
				auto* composite = new CompositeAction;
				// Goes first so that it meets the selection as it was before the merge. The point
				// is selected last, once the text has its new place.
				composite->AddAction(new RestoreSelectionAction(nullptr));
				composite->AddAction(merge);
				composite->AddAction(new SelectPointAction(text, 0));
				Perform(composite);
				break;
			}
		}
		director->ClearDeletedSelections();
	}

	std::mt19937 random;
};

TEST_F(RandomEditTest, LongRunsUndoToTheOriginalAndRedoToTheEnd)
{
	const std::string document =
		"<doc><p>Hello <em>wide</em> world</p><p>caf\xC3\xA9 -- \"quoted\" it's</p>"
		"<list>\n <li>one</li>\n <li>two <em>2</em></li>\n</list>"
		"<section><h>Title</h>loose <em>text</em><p>body text</p></section><pre>line one\n\tline two</pre><p/></doc>";
	RandomEdits edits;
	edits.xml = [&] { return Xml(); };
	edits.UndoWith([&] { return director.get(); });
	// The generator passed in is ignored because RandomStep draws from the fixture's own, which is
	// the one given to Run.
	edits.step = [&](std::mt19937&, std::string& what) { RandomStep(what); };
	edits.check = [&] {
		// A failed ASSERT leaves just this lambda, so the display is not compared over broken
		// links. The loop over the seeds stops through HasFailure.
		ASSERT_EQ(TreeChecks::BrokenLinks(Doc()), "");
		ExpectDisplayFollowsDocument();
	};
	edits.checkEnd = [&] { ExpectDisplayFollowsDocument(); };
	// The run may end with steps undone: the last state is the one with
	// everything redone.
	edits.redoFirst = true;
	for (unsigned seed = 1; seed <= 25; seed++) {
		// Seeding anew for each run makes it independent of the runs before, so a failing seed can
		// be repeated alone.
		random.seed(seed);
		Show(document);
		edits.Run("seed " + std::to_string(seed), random, 150);
		if (HasFailure())
			return;
	}
}

}  // namespace
