/*
 * Checks the links between actions, their done state, and how a CompositeAction runs, merges and
 * owns its members. The list tests build a chain of four logging actions and compare it with what
 * Walk() finds after each change. The composite tests read the log for the order of calls and the
 * string for the effect of typing. Actions made with new belong to a list or composite once added;
 * those on the stack are only passed in for a merge.
 */
#include "FakeActions.h"
#include "actions/CompositeAction.h"
#include "actions/NullAction.h"
#include "foundation/InternalException.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

// The names along the next links from first, checking each back link.
std::vector<Action*> Walk(Action* first)
{
	std::vector<Action*> list;
	for (Action* action = first; action; action = action->NextAction()) {
		// The first action must be the head of its list, as it is expected to have no previous
		// one. A null first gives an empty list.
		EXPECT_EQ(action->PrevAction(), list.empty() ? nullptr : list.back());
		list.push_back(action);
	}
	return list;
}

// Links a, b, c and d in this order. A test that destroys some of them must also take them out of
// the vector, since the destructor starts from its first entry.
class ActionListTest : public testing::Test {
protected:
	ActionListTest()
	{
		for (const char* name : {"a", "b", "c", "d"})
			actions.push_back(new RecordingAction(log, name));
		for (size_t i = 1; i < actions.size(); ++i)
			actions[i]->InsertAfter(actions[i - 1]);
	}
	~ActionListTest() override
	{
		// One call is enough, because DeleteAll() destroys the whole list from whichever member it
		// is called on. The log still exists at this point and takes the last entries.
		if (!actions.empty())
			actions[0]->DeleteAll();
	}

	Log log;
	std::vector<Action*> actions;
};

TEST_F(ActionListTest, InsertAfterTakesOverTheFormerNext)
{
	Action* a = actions[0];
	Action* b = actions[1];
	Action* c = actions[2];
	Action* d = actions[3];
	EXPECT_EQ(Walk(a), (std::vector<Action*>{a, b, c, d}));

	// Moving d between a and b unlinks it from the end first.
	d->InsertAfter(a);
	EXPECT_EQ(Walk(a), (std::vector<Action*>{a, d, b, c}));

	b->Unlink();
	EXPECT_EQ(b->NextAction(), nullptr);
	EXPECT_EQ(b->PrevAction(), nullptr);
	EXPECT_EQ(Walk(a), (std::vector<Action*>{a, d, c}));
	// Once unlinked, b is no longer reached by DeleteAll(), so the test deletes it itself.
	delete b;
	actions.erase(actions.begin() + 1);

	// An action can't follow itself: the call throws before it touches a link, as the unchanged
	// list shows.
	EXPECT_THROW(a->InsertAfter(a), InternalException);
	EXPECT_EQ(Walk(a), (std::vector<Action*>{a, d, c}));
}

TEST_F(ActionListTest, DeleteRestKeepsThisAndWhatComesBefore)
{
	actions[1]->DeleteRest();
	EXPECT_EQ(log, (Log{"~c", "~d"}));
	EXPECT_EQ(Walk(actions[0]), (std::vector<Action*>{actions[0], actions[1]}));
	// Drops the pointers to the destroyed c and d.
	actions.resize(2);
}

TEST_F(ActionListTest, DeleteAllFromTheMiddleDestroysTheWholeList)
{
	actions[2]->DeleteAll();
	// Tells the destructor that nothing is left to delete.
	actions.clear();
	std::sort(log.begin(), log.end());
	EXPECT_EQ(log, (Log{"~a", "~b", "~c", "~d"}));
}

TEST_F(ActionListTest, DestroyingALinkedActionJoinsItsNeighbours)
{
	delete actions[1];
	actions.erase(actions.begin() + 1);
	// Deleting b joined a and c in both directions, so the links match the vector again.
	EXPECT_EQ(Walk(actions[0]), actions);
}

TEST(ActionTest, DoneFollowsDoAndUndo)
{
	Log log;
	RecordingAction action(log, "a");
	EXPECT_FALSE(action.IsDone());
	action.Do(nullptr);
	EXPECT_TRUE(action.IsDone());
	action.Undo(nullptr);
	EXPECT_FALSE(action.IsDone());

	// A NullAction takes in no other action, yet it does not count as nulled, which would have a
	// history drop it.
	NullAction null;
	EXPECT_FALSE(null.CanIncorporateNext(&action));
	EXPECT_FALSE(null.IsNulled());
}

// The log and the text belong to the fixture and so outlive the composites in the tests, whose
// members refer to them.
class CompositeTest : public testing::Test {
protected:
	Log log;
	std::string text;
};

TEST_F(CompositeTest, DoesInOrderUndoesBackwardsAndOwnsItsMembers)
{
	{
		CompositeAction composite;
		for (const char* name : {"a", "b", "c"})
			composite.AddAction(new RecordingAction(log, name));
		EXPECT_EQ(Walk(composite.FirstAction()).size(), 3u);
		EXPECT_EQ(composite.LastAction()->NextAction(), nullptr);
		EXPECT_FALSE(composite.IsNulled());

		composite.Do(nullptr);
		composite.Undo(nullptr);
		composite.Do(nullptr);
		EXPECT_TRUE(composite.FirstAction()->IsDone());
		EXPECT_TRUE(composite.LastAction()->IsDone());
	}
	// Three passes over three members make nine entries, and their destruction at the end of the
	// block adds three. An ASSERT, because the ranges below need all of them.
	ASSERT_EQ(log.size(), 12u);
	EXPECT_EQ(Log(log.begin(), log.begin() + 9),
	          (Log{"do a", "do b", "do c", "undo c", "undo b", "undo a", "do a", "do b", "do c"}));
	Log destroyed(log.begin() + 9, log.end());
	std::sort(destroyed.begin(), destroyed.end());
	EXPECT_EQ(destroyed, (Log{"~a", "~b", "~c"}));
}

TEST_F(CompositeTest, AFailingMemberTakesBackThoseDoneBeforeIt)
{
	CompositeAction composite;
	composite.AddAction(new RecordingAction(log, "a"));
	composite.AddAction(new RecordingAction(log, "b"));
	composite.AddAction(new FailingAction(log, "c"));
	composite.AddAction(new RecordingAction(log, "d"));
	EXPECT_THROW(composite.Do(nullptr), std::runtime_error);
	// "c" throws before it logs anything, so it has nothing to undo. "b" and "a" are taken back in
	// reverse order, and "d" is not reached.
	EXPECT_EQ(log, (Log{"do a", "do b", "undo b", "undo a"}));
	EXPECT_FALSE(composite.IsDone());
	EXPECT_FALSE(composite.FirstAction()->IsDone());
}

TEST_F(CompositeTest, EmptyIsNulledAndMergesNothing)
{
	CompositeAction composite;
	TypingAction typing(text, "x");
	EXPECT_TRUE(composite.IsNulled());
	EXPECT_FALSE(composite.CanIncorporateNext(&typing));
	// A merge goes to the last member, and here there is none. Callers are expected to ask
	// CanIncorporateNext() first.
	EXPECT_THROW(composite.IncorporateNext(&typing), InternalException);
}

TEST_F(CompositeTest, MergingIsTheLastMembersAffair)
{
	CompositeAction composite;
	composite.AddAction(new TypingAction(text, "a"));
	composite.AddAction(new RecordingAction(log, "r"));
	composite.Do(nullptr);
	TypingAction more(text, "b");
	// The last member is a RecordingAction, which takes in nothing; the typing before it is not
	// asked.
	EXPECT_FALSE(composite.CanIncorporateNext(&more));

	CompositeAction typed;
	typed.AddAction(new RecordingAction(log, "r"));
	typed.AddAction(new TypingAction(text, "c"));
	typed.Do(nullptr);
	// Must be done before the merge, which takes over the letters but does not type them. The text
	// goes from "ac" to "acb", and the undo below removes "cb" in one go.
	more.Do(nullptr);
	ASSERT_TRUE(typed.CanIncorporateNext(&more));
	typed.IncorporateNext(&more);
	EXPECT_EQ(text, "acb");
	typed.Undo(nullptr);
	EXPECT_EQ(text, "a");
}

TEST_F(CompositeTest, AMemberMergedToNothingIsDropped)
{
	CompositeAction composite;
	composite.AddAction(new RecordingAction(log, "select"));
	composite.AddAction(new TypingAction(text, "x"));
	composite.Do(nullptr);

	TypingAction backspace(text, "");
	backspace.Do(nullptr);
	ASSERT_TRUE(composite.CanIncorporateNext(&backspace));
	// The backspace empties the typing member, which the composite then drops. "select" is left as
	// both first and last member, so the composite itself is not nulled.
	composite.IncorporateNext(&backspace);
	EXPECT_EQ(text, "");
	EXPECT_FALSE(composite.IsNulled());
	ASSERT_NE(composite.LastAction(), nullptr);
	EXPECT_EQ(composite.LastAction(), composite.FirstAction());
	EXPECT_EQ(composite.LastAction()->NextAction(), nullptr);

	// Only the member that is left still runs.
	log.clear();
	text = "kept";
	composite.Undo(nullptr);
	composite.Do(nullptr);
	EXPECT_EQ(log, (Log{"undo select", "do select"}));
	EXPECT_EQ(text, "kept");
}

TEST_F(CompositeTest, LosingItsOnlyMemberLeavesItNulled)
{
	CompositeAction composite;
	composite.AddAction(new TypingAction(text, "x"));
	composite.Do(nullptr);
	TypingAction backspace(text, "");
	backspace.Do(nullptr);
	// With its only member gone, the composite is like a new, empty one: both ends are null and it
	// merges nothing. A history can tell from IsNulled() that the step may go.
	composite.IncorporateNext(&backspace);
	EXPECT_TRUE(composite.IsNulled());
	EXPECT_EQ(composite.FirstAction(), nullptr);
	EXPECT_EQ(composite.LastAction(), nullptr);
	EXPECT_FALSE(composite.CanIncorporateNext(&backspace));
}

}  // namespace
