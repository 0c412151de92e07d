/*
 * Drives an ActionHistory with small actions over a string and a log, and checks undo, redo,
 * merging and the saved mark. The fixture's helpers hand a new action to DoAction(), which does it
 * and takes ownership. The string shows what the steps did; the log shows the order in which
 * actions were done, undone and destroyed. The list starts with an action that is no step itself,
 * so "nothing done" means that the current action is the first one.
 */
#include "FakeActions.h"
#include "actions/ActionHistory.h"
#include "actions/CompositeAction.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Actions are only handed the director; any address shows it arrives.
DisplayDirector* const director = reinterpret_cast<DisplayDirector*>(0x1000);

// Remembers which director each step was given.
class DirectorCheck : public Action {
public:
	explicit DirectorCheck(std::vector<DisplayDirector*>& seen) : seen(seen) {}
	void Do(DisplayDirector* given) override
	{
		seen.push_back(given);
		Action::Do(given);
	}
	void Undo(DisplayDirector* given) override
	{
		seen.push_back(given);
		Action::Undo(given);
	}

private:
	std::vector<DisplayDirector*>& seen;
};

class ActionHistoryTest : public testing::Test {
protected:
	void Type(const std::string& letters) { history.DoAction(new TypingAction(text, letters), director); }
	// Empty letters make a TypingAction a backspace. It takes the last character of the text, so
	// the text must not be empty.
	void Backspace() { history.DoAction(new TypingAction(text, ""), director); }
	void Record(const std::string& name) { history.DoAction(new RecordingAction(log, name), director); }
	int Steps() const
	{
		// Counting starts behind the first action, which only anchors the list. Undone steps that
		// can still be redone count too.
		int count = 0;
		for (Action* action = history.FirstAction()->NextAction(); action; action = action->NextAction())
			++count;
		return count;
	}

	std::string text;
	Log log;
	// Declared last and so destroyed first: its RecordingActions write to the log as they go.
	ActionHistory history;
};

TEST_F(ActionHistoryTest, StartsCleanWithNothingToUndoOrRedo)
{
	EXPECT_FALSE(history.IsDirty());
	EXPECT_FALSE(history.CanUndo());
	EXPECT_FALSE(history.CanRedo());
	EXPECT_FALSE(history.Undo(director));
	EXPECT_FALSE(history.Redo(director));
	EXPECT_EQ(history.CurrentAction(), history.FirstAction());
	EXPECT_FALSE(history.IsDirty());
}

TEST_F(ActionHistoryTest, DirtyAndCleanThroughSaveUndoAndRedo)
{
	Record("a");
	EXPECT_TRUE(history.IsDirty());
	history.MarkSaved();
	EXPECT_FALSE(history.IsDirty());
	// The saved mark belongs to a place in the history: undoing moves away from it, redoing comes
	// back to it.
	EXPECT_TRUE(history.Undo(director));
	EXPECT_TRUE(history.IsDirty());
	EXPECT_TRUE(history.CanRedo());
	EXPECT_TRUE(history.Redo(director));
	EXPECT_FALSE(history.IsDirty());
	EXPECT_EQ(log, (Log{"do a", "undo a", "do a"}));
}

TEST_F(ActionHistoryTest, ThreeLettersGoWithOneUndo)
{
	for (const char* letter : {"a", "b", "c"})
		Type(letter);
	EXPECT_EQ(text, "abc");
	// Each letter was done on its own and then merged into the first action, whose undo takes off
	// all three.
	EXPECT_EQ(Steps(), 1);
	EXPECT_TRUE(history.Undo(director));
	EXPECT_EQ(text, "");
	EXPECT_FALSE(history.CanUndo());
	EXPECT_FALSE(history.IsDirty());
	EXPECT_TRUE(history.Redo(director));
	EXPECT_EQ(text, "abc");
}

TEST_F(ActionHistoryTest, TypingAfterASaveStartsANewStep)
{
	Type("a");
	Type("b");
	history.MarkSaved();
	Type("c");
	Type("d");
	// "c" may not join the saved step, or the saved text "ab" could no longer be reached by undo.
	// "d" then joins "c", leaving the steps "ab" and "cd".
	EXPECT_EQ(Steps(), 2);
	EXPECT_TRUE(history.IsDirty());

	EXPECT_TRUE(history.Undo(director));
	EXPECT_EQ(text, "ab");
	EXPECT_FALSE(history.IsDirty());
	EXPECT_TRUE(history.Undo(director));
	EXPECT_EQ(text, "");
	EXPECT_TRUE(history.IsDirty());
}

TEST_F(ActionHistoryTest, TypingAndBackspacingLeavesNoTrace)
{
	Record("earlier");
	Action* before = history.CurrentAction();
	Type("x");
	Backspace();
	EXPECT_EQ(text, "");
	// The backspace ate the run's only letter. The merged action reports itself nulled, and the
	// history removes it instead of keeping an empty step.
	EXPECT_EQ(history.CurrentAction(), before);
	EXPECT_EQ(before->NextAction(), nullptr);
	EXPECT_FALSE(history.CanRedo());
}

TEST_F(ActionHistoryTest, ACancelledEditAfterTheSaveIsCleanAgain)
{
	Record("saved");
	history.MarkSaved();
	Type("x");
	EXPECT_TRUE(history.IsDirty());
	Backspace();
	// With the cancelled step removed, the saved one is current again.
	EXPECT_FALSE(history.IsDirty());
	EXPECT_EQ(Steps(), 1);
}

TEST_F(ActionHistoryTest, ABackspaceRightAfterTheSaveIsKept)
{
	// Merged into the saved step, it would cancel that step out.
	Type("a");
	history.MarkSaved();
	Backspace();
	EXPECT_EQ(text, "");
	EXPECT_TRUE(history.IsDirty());
	EXPECT_EQ(Steps(), 2);
	// The backspace remembered the letter it took and puts it back, which leads to the saved step.
	EXPECT_TRUE(history.Undo(director));
	EXPECT_EQ(text, "a");
	EXPECT_FALSE(history.IsDirty());
}

TEST_F(ActionHistoryTest, ANewStepAfterUndoingDropsTheRedoList)
{
	Record("a");
	Record("b");
	Record("c");
	history.Undo(director);
	history.Undo(director);
	log.clear();
	Record("d");
	// The new step is done before the undone ones are destroyed; a step that fails can therefore
	// leave the redo list intact.
	EXPECT_EQ(log, (Log{"do d", "~b", "~c"}));
	EXPECT_FALSE(history.CanRedo());
	EXPECT_FALSE(history.Redo(director));
	EXPECT_EQ(log.size(), 3u);

	history.Undo(director);
	history.Undo(director);
	EXPECT_EQ(log, (Log{"do d", "~b", "~c", "undo d", "undo a"}));
}

TEST_F(ActionHistoryTest, DroppingTheSavedStateLeavesTheDocumentDirty)
{
	// No log growth in between: the allocator is free to give a new action
	// the address of the destroyed saved one.
	log.reserve(100);
	Record("a");
	Record("b");
	history.MarkSaved();
	history.Undo(director);
	// Destroys the undone "b", the one step at which the document was as saved. From here on no
	// undo can make it clean.
	Record("c");
	EXPECT_TRUE(history.IsDirty());
	history.Undo(director);
	EXPECT_TRUE(history.IsDirty());
	history.Undo(director);
	EXPECT_TRUE(history.IsDirty());
	// Whatever address a later action gets, it is never taken for the
	// destroyed saved one.
	for (int i = 0; i < 20; ++i) {
		Record("n");
		EXPECT_TRUE(history.IsDirty());
	}
}

TEST_F(ActionHistoryTest, ARefusedActionChangesNothing)
{
	Record("a");
	history.Undo(director);
	Action* current = history.CurrentAction();
	// FailingAction throws before it logs a "do", so "~f" is its only entry: the history destroys
	// the refused action and keeps "a" for redo.
	EXPECT_THROW(history.DoAction(new FailingAction(log, "f"), director), std::runtime_error);
	EXPECT_EQ(history.CurrentAction(), current);
	EXPECT_TRUE(history.CanRedo());
	EXPECT_EQ(log, (Log{"do a", "undo a", "~f"}));
}

TEST_F(ActionHistoryTest, ACompositeTypedIntoEmptyIsRemoved)
{
	Record("earlier");
	auto* composite = new CompositeAction;
	composite->AddAction(new TypingAction(text, "x"));
	history.DoAction(composite, director);
	// The composite passes the merge on to its last member. That one is eaten away and dropped,
	// and the emptied composite leaves the history too.
	Backspace();
	EXPECT_EQ(text, "");
	EXPECT_EQ(Steps(), 1);
}

TEST_F(ActionHistoryTest, ActionsAreGivenTheDirector)
{
	std::vector<DisplayDirector*> seen;
	history.DoAction(new DirectorCheck(seen), director);
	history.Undo(director);
	history.Redo(director);
	EXPECT_EQ(seen, (std::vector<DisplayDirector*>{director, director, director}));
}

TEST(ActionHistoryLifetime, DestroyingTheHistoryDestroysEveryAction)
{
	Log log;
	{
		// The inner block ends the history while the log is still there to be read.
		ActionHistory history;
		for (const char* name : {"a", "b", "c"})
			history.DoAction(new RecordingAction(log, name), nullptr);
		// Leaves "c" undone, so that the redo part of the list is covered as well.
		history.Undo(nullptr);
		log.clear();
	}
	// Sorted because the order of destruction is not what is tested.
	std::sort(log.begin(), log.end());
	EXPECT_EQ(log, (Log{"~a", "~b", "~c"}));
}

}  // namespace
