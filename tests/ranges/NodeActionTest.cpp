/*
 * Runs editing actions on a small two-paragraph document and compares the XML, the node identities
 * and the selection after doing, undoing and redoing them. Most actions go through the fixture's
 * history; a few are called directly to check how they fail. Nodes are looked up by their path of
 * child indexes, so a lookup gives what stands there at that moment, while a pointer kept from
 * earlier shows whether the same node came back.
 */
#include "actions/ChangeElementTagNameAction.h"
#include "actions/CompositeAction.h"
#include "actions/CopyNodesAction.h"
#include "actions/EncloseTextAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/NewTextAction.h"
#include "actions/RemoveNodesAction.h"
#include "actions/RestoreGlyphsSelectionAction.h"
#include "actions/RestoreInlineElementSelectionAction.h"
#include "actions/SelectGlyphsAction.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"
#include "selection/GlyphsSelection.h"
#include "selection/InlineElementSelection.h"
#include "tests/actions/EditFixture.h"

#include <functional>

namespace {

// The actions that move, copy, remove, wrap and rename runs of nodes, and
// those that select and restore ranges and inline elements, on a shown
// document: done, undone and redone, the display following each time.
class NodeActionTest : public EditTest {
protected:
	// The first paragraph's children are "one " at 0, the em element at 1 and " three" at 2. The
	// XML is written back with double quotes.
	void SetUp() override { Show("<doc><p>one <em id='e'>two</em> three</p><p>four</p></doc>"); }

	Element* First() { return ElementAt({0}); }
	Element* Second() { return ElementAt({1}); }
	Element* Em() { return ElementAt({0, 1}); }
	Selection* Selected() { return director->GetSelection(); }
};

TEST_F(NodeActionTest, RemovesMovesAndCopiesRunsOfSiblings)
{
	struct Case {
		const char* name;
		// A function and not a finished action, so the nodes are looked up when the case runs,
		// after the case before it has been undone.
		std::function<Action*()> make;
		const char* xml;
	} cases[] = {
		{"remove one", [&] { return new RemoveNodesAction(Em(), Em()); }, "<doc><p>one  three</p><p>four</p></doc>"},
		{"remove a run",
	     [&] {
			 // A run is given by its first and last sibling, both included: "one " and the em go,
			 // " three" stays.
			 return new RemoveNodesAction(At({0, 0}), Em());
		 },
	     "<doc><p> three</p><p>four</p></doc>"},
		{"move a run to another parent's start",
	     [&] {
			 // The last argument is the node that the run is put before, so it lands ahead of
			 // "four".
			 return new MoveNodesAction(Em(), At({0, 2}), Second(), Second()->FirstChild());
		 },
	     "<doc><p>one </p><p><em id=\"e\">two</em> threefour</p></doc>"},
		{"move to the end",
	     [&] {
			 // With null for that node the run goes to the end, here within the parent it came
			 // from.
			 return new MoveNodesAction(At({0, 0}), At({0, 0}), First(), nullptr);
		 },
	     "<doc><p><em id=\"e\">two</em> threeone </p><p>four</p></doc>"},
		{"copy",
	     [&] {
			 // The copy takes the attributes along, so both em elements carry the same id.
			 return new CopyNodesAction(At({0, 0}), Em(), Second(), nullptr);
		 },
	     "<doc><p>one <em id=\"e\">two</em> three</p><p>fourone <em id=\"e\">two</em></p></doc>"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ExpectDoUndoRedo(c.make(), c.xml);
		// The check leaves the action done; undoing it gives the next case the starting document.
		Undo();
	}
}

TEST_F(NodeActionTest, ANewTextMovedIntoAnElementLeavesWithTheUndo)
{
	auto* composite = new CompositeAction;
	auto* newText = new NewTextAction(Doc());
	composite->AddAction(newText);
	// The new text exists before anything is performed, so the move can be built with it. The
	// order in the composite matters: the text is made first and then placed.
	composite->AddAction(new MoveNodesAction(newText->GetText(), newText->GetText(), Second(), nullptr));
	Perform(composite);
	EXPECT_EQ(newText->GetText()->ParentNode(), Second());
	Undo();
	EXPECT_EQ(newText->GetText()->ParentNode(), nullptr) << "the new text is its action's again";
	EXPECT_EQ(Xml(), "<doc><p>one <em id=\"e\">two</em> three</p><p>four</p></doc>");
}

TEST_F(NodeActionTest, EnclosingATextKeepsItsElementAcrossRedoAndSelectsIt)
{
	Text* text = TextAt({0, 2});
	auto* enclose = new EncloseTextAction(text, "em");
	ExpectDoUndoRedo(enclose, "<doc><p>one <em id=\"e\">two</em><em> three</em></p><p>four</p></doc>");
	// The text node itself was moved into the new element, not a copy of it.
	EXPECT_EQ(text->ParentNode(), enclose->GetElement());
	auto* selected = dynamic_cast<InlineElementSelection*>(Selected());
	ASSERT_NE(selected, nullptr) << "the new inline element is selected as a whole";
	EXPECT_EQ(selected->GetElement(), enclose->GetElement());
	Undo();
	EXPECT_EQ(text->ParentNode(), First()) << "the text stands where it was";
	EXPECT_EQ(text->PreviousSibling(), Em());
	// A later step holds the element: after undoing both and redoing
	// both, it removes the element that the redo put back.
	Redo();
	// Kept across the undos and redos below, because the removal performed next refers to this
	// very element.
	Element* wrapper = enclose->GetElement();
	Perform(new RemoveNodesAction(wrapper, wrapper));
	Undo();
	// The first undo puts the wrapper back and the second takes it away again; the two redos then
	// repeat both steps in order.
	Undo();
	Redo();
	EXPECT_EQ(enclose->GetElement(), wrapper);
	Redo();
	// Had the redo made another element, the removal would miss it. " three" is gone too, since it
	// was inside.
	EXPECT_EQ(Xml(), "<doc><p>one <em id=\"e\">two</em></p><p>four</p></doc>");
}

TEST_F(NodeActionTest, UndoingAnEnclosingWhoseTextLostItsElementIsAnInternalError)
{
	Text* text = TextAt({1, 0});
	auto* enclose = new EncloseTextAction(text, "em");
	Perform(enclose);
	Element* wrapper = enclose->GetElement();
	// Something else took the text out of its element.
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		wrapper->RemoveChild(text);
	}
	// The undo has to take the text out of the wrapper, and throws when it is not there.
	EXPECT_THROW(enclose->Undo(director.get()), InternalException);
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		// Puts the text back where the action left it.
		wrapper->AppendChild(text);
	}
}

TEST_F(NodeActionTest, RenamingKeepsTheChildrenAndLeavesTheAttributesBehind)
{
	Element* em = Em();
	auto* rename = new ChangeElementTagNameAction(em, "strong");
	// The new element is made without the id, while its child text is kept.
	ExpectDoUndoRedo(rename, "<doc><p>one <strong>two</strong> three</p><p>four</p></doc>");
	EXPECT_EQ(rename->GetNewElement()->ParentNode(), First());
	Undo();
	// Compares pointers: undo brings back the old element itself, which is how its attributes
	// return.
	EXPECT_EQ(Em(), em) << "the first element comes back, attributes and all";
	EXPECT_EQ(Xml(), "<doc><p>one <em id=\"e\">two</em> three</p><p>four</p></doc>");
}

TEST_F(NodeActionTest, SelectAndRestoreActionsBringRangesAndElementsBack)
{
	// Looks at the selection anew on each call, and gives null when there is none or it is of
	// another kind.
	auto range = [&] { return dynamic_cast<GlyphsSelection*>(Selected()); };
	// From the start of "one " to offset 1 of " three", the "t" after the space, so the range
	// spans the em.
	Perform(new SelectGlyphsAction(TextAt({0, 0}), 0, TextAt({0, 2}), 1));
	ASSERT_NE(range(), nullptr);
	EXPECT_EQ(range()->FirstGlyph().StartOffset(), 0);
	EXPECT_EQ(range()->LastGlyph().StartOffset(), 1);
	EXPECT_EQ(range()->LastGlyph().GetTextNode()->GetText(), TextAt({0, 2}));

	// A range recorded, the document changed under it, and back.
	auto* edit = new CompositeAction;
	// Placed before the removal, because the removal drops the selection and there would be
	// nothing left to record.
	edit->AddAction(new RestoreGlyphsSelectionAction);
	edit->AddAction(new RemoveNodesAction(Em(), Em()));
	Perform(edit);
	EXPECT_EQ(Selected(), nullptr);
	Undo();
	ASSERT_NE(range(), nullptr);
	EXPECT_EQ(range()->LastGlyph().GetTextNode()->GetText(), TextAt({0, 2}));
	EXPECT_EQ(range()->LastGlyph().StartOffset(), 1);

	// The same for an inline element.
	{
		// The selection is set inside a refresh cycle, which ends with this block, before the
		// actions below run.
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(director->DisplayNodeFor(Em(), false)->GetSelection());
	}
	ASSERT_NE(dynamic_cast<InlineElementSelection*>(Selected()), nullptr);
	auto* change = new CompositeAction;
	change->AddAction(new RestoreInlineElementSelectionAction);
	// Removes the text before the element, not the element itself; even so the selection is gone
	// afterwards.
	change->AddAction(new RemoveNodesAction(At({0, 0}), At({0, 0})));
	Perform(change);
	EXPECT_EQ(Selected(), nullptr);
	Undo();
	auto* element = dynamic_cast<InlineElementSelection*>(Selected());
	ASSERT_NE(element, nullptr);
	// With "one " restored, the path 0, 1 leads to the em again; while it was removed the em stood
	// at 0, 0.
	EXPECT_EQ(element->GetElement(), Em());
}

TEST_F(NodeActionTest, SelectAndRestoreActionsRefuseWhatIsNotThere)
{
	// No range to record.
	RestoreGlyphsSelectionAction glyphs;
	// Called directly, without the history, so the exception reaches the test.
	EXPECT_THROW(glyphs.Do(director.get()), InternalException);
	RestoreInlineElementSelectionAction element;
	EXPECT_THROW(element.Do(director.get()), InternalException);
	// No glyph at the offset.
	SelectGlyphsAction beyond(TextAt({1, 0}), 0, TextAt({1, 0}), 40);
	EXPECT_THROW(beyond.Do(director.get()), InternalException);
	// An action that throws must not count as done.
	EXPECT_FALSE(beyond.IsDone());
	// Undoing a restore that never recorded anything changes nothing.
	RestoreGlyphsSelectionAction unused;
	unused.Undo(director.get());
	EXPECT_EQ(Selected(), nullptr);
}

}  // namespace
