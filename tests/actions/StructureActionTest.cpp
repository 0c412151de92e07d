/*
 * Tests actions that split, merge and create elements, comparing the serialized document after
 * doing, undoing and redoing them. Splits are paired with a text cut that runs first, because the
 * element is split after a given node and that node must hold just the first half. For merges the
 * tests ask for the chosen target and the node to be merged before performing anything. Where
 * identity matters, node pointers are kept across undo and redo, and the last tests cover changes
 * that alter how the text is displayed.
 */
#include "EditFixture.h"
#include "actions/BackCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/MergeElementsAction.h"
#include "actions/NewElementAction.h"
#include "actions/NewLeafBlockAction.h"
#include "actions/SplitElementAction.h"
#include "actions/SplitTextAction.h"
#include "foundation/InternalException.h"

namespace {

class StructureActionTest : public EditTest {
protected:
	// What Return in the middle of a text does: the text is cut, then its
	// block after the first half.
	SplitElementAction* SplitAt(Text* text, unsigned long offset, Element* block)
	{
		auto* composite = new CompositeAction;
		composite->AddAction(new SplitTextAction(text, offset));
		auto* split = new SplitElementAction(block, text);
		composite->AddAction(split);
		Perform(composite);
		// The composite owns the split, so the pointer is good for as long as the composite stays
		// in the history.
		return split;
	}
};

TEST_F(StructureActionTest, SplittingAParagraph)
{
	Show("<doc><p>Hello world</p></doc>");
	auto* composite = new CompositeAction;
	// The cut after "Hello " keeps the first half in the original node. The same text can
	// therefore be named in both actions before either has run.
	composite->AddAction(new SplitTextAction(TextAt({0, 0}), 6));
	composite->AddAction(new SplitElementAction(ElementAt({0}), TextAt({0, 0})));
	ExpectDoUndoRedo(composite, "<doc><p>Hello </p><p>world</p></doc>");
}

TEST_F(StructureActionTest, SplittingInsideAnInlineElementSplitsBoth)
{
	Show("<doc><p a='1'>one <em>two three</em> four</p></doc>");
	Element* paragraph = ElementAt({0});
	Element* em = ElementAt({0, 1});
	// Cuts "two three" into "two " and "three". The emphasis and the paragraph are both divided
	// there, and the paragraph's copy carries the attribute along with " four".
	SplitElementAction* split = SplitAt(TextAt({0, 1, 0}), 4, paragraph);
	EXPECT_EQ(Xml(), "<doc><p a=\"1\">one <em>two </em></p><p a=\"1\"><em>three</em> four</p></doc>");
	ExpectDisplayFollowsDocument();
	// Taken while the split is done, to prove after the redo that these very nodes return and no
	// fresh copies are made.
	Element* secondHalf = split->GetNewElement();
	Element* emCopy = static_cast<Element*>(secondHalf->FirstChild());
	EXPECT_EQ(paragraph->NextSibling(), secondHalf);

	Undo();
	EXPECT_EQ(Xml(), "<doc><p a=\"1\">one <em>two three</em> four</p></doc>");
	// The originals hold the first half, so after undo they must be the same nodes, with " four"
	// linked behind the emphasis again.
	EXPECT_EQ(ElementAt({0}), paragraph);
	EXPECT_EQ(ElementAt({0, 1}), em);
	EXPECT_EQ(em->NextSibling(), paragraph->LastChild());
	ExpectDisplayFollowsDocument();

	// The same copies come back.
	Redo();
	EXPECT_EQ(paragraph->NextSibling(), secondHalf);
	EXPECT_EQ(secondHalf->FirstChild(), emCopy);
	ExpectDisplayFollowsDocument();
}

TEST_F(StructureActionTest, SplittingAfterTheLastChildLeavesAnEmptyCopy)
{
	Show("<doc><p>one</p></doc>");
	// The text is not cut here and is the last child, so nothing follows it and the copy has no
	// children.
	ExpectDoUndoRedo(new SplitElementAction(ElementAt({0}), TextAt({0, 0})), "<doc><p>one</p><p/></doc>");
}

TEST_F(StructureActionTest, SplittingOutsideTheElementChangesNothing)
{
	Show("<doc><p>one</p><p>two</p></doc>");
	// The text named lies in the second paragraph and not in the element to be split. The action
	// must refuse before it changes anything and must not become an undo step.
	auto* split = new SplitElementAction(ElementAt({0}), TextAt({1, 0}));
	EXPECT_THROW(Perform(split), InternalException);
	EXPECT_EQ(Xml(), "<doc><p>one</p><p>two</p></doc>");
	EXPECT_FALSE(director->CanUndo());
}

TEST_F(StructureActionTest, MergingAParagraphIntoTheOneBefore)
{
	Show("<doc><p>one</p><p>two <em>2</em></p></doc>");
	auto* merge = new MergeElementsAction(ElementAt({1}));
	ASSERT_TRUE(merge->IsValid());
	EXPECT_EQ(merge->Target(), ElementAt({0}));
	ExpectDoUndoRedo(merge, "<doc><p>onetwo <em>2</em></p></doc>");
}

TEST_F(StructureActionTest, MergingLandsInTheDeepestLastElementBefore)
{
	Show("<doc><p>one <em>two three</em> four</p></doc>");
	SplitAt(TextAt({0, 1, 0}), 4, ElementAt({0}));
	// The caret's text sits in the copy of the emphasis: its block merges.
	auto* merge = new MergeElementsAction(ElementAt({1}));
	ASSERT_TRUE(merge->IsValid());
	// After the split the first paragraph ends with the emphasis "two ", so the second paragraph's
	// children go inside that emphasis and not behind it.
	EXPECT_EQ(merge->Target(), ElementAt({0, 1}));
	Perform(merge);
	EXPECT_EQ(Xml(), "<doc><p>one <em>two <em>three</em> four</em></p></doc>");
	ExpectDisplayFollowsDocument();
}

TEST_F(StructureActionTest, MergingIntoTheLastItemOfAList)
{
	Show("<doc><list>\n <li>item</li>\n</list><p>more</p></doc>");
	auto* merge = new MergeElementsAction(ElementAt({1}));
	ASSERT_TRUE(merge->IsValid());
	// The list begins with a blank text, which makes the item child 1. The line break after the
	// item does not stop the search from reaching it.
	EXPECT_EQ(merge->Target(), ElementAt({0, 1}));
	ExpectDoUndoRedo(merge, "<doc><list>\n <li>itemmore</li>\n</list></doc>");
}

TEST_F(StructureActionTest, MergingStopsAtTextThatEndsTheBlockBefore)
{
	Show("<doc><p>one <em>two</em> end</p><p>more</p></doc>");
	auto* merge = new MergeElementsAction(ElementAt({1}));
	// The text " end" comes after the emphasis, so the paragraph itself is the target.
	EXPECT_EQ(merge->Target(), ElementAt({0}));
	// The merge was never performed, so the test still owns it. It is deleted before Show replaces
	// the document it points into.
	delete merge;
	// A space at the end of a paragraph is shown: it is not looked past.
	Show("<doc><p>one <em>two</em> </p><p>more</p></doc>");
	merge = new MergeElementsAction(ElementAt({1}));
	EXPECT_EQ(merge->Target(), ElementAt({0}));
	delete merge;
}

TEST_F(StructureActionTest, MergingClimbsWhenNoElementPrecedes)
{
	Show("<doc><section><h>Title</h></section><section><!--note--><p>text</p></section></doc>");
	// Child 0 of the section is the comment, so the paragraph is child 1. A comment is no element
	// to merge into, so the whole section is merged instead, and the comment moves along with the
	// paragraph.
	auto* merge = new MergeElementsAction(ElementAt({1, 1}));
	ASSERT_TRUE(merge->IsValid());
	EXPECT_EQ(merge->NodeToMerge(), ElementAt({1}));
	EXPECT_EQ(merge->Target(), ElementAt({0, 0}));
	ExpectDoUndoRedo(merge, "<doc><section><h>Title<!--note--><p>text</p></h></section></doc>");
}

TEST_F(StructureActionTest, NothingToMergeInto)
{
	Show("<doc><p>first</p><!--c-->text<p>two</p></doc>");
	struct Case {
		const char* name;
		Node* node;
	};
	const Case cases[] = {
		{"the first block", ElementAt({0})},
		{"text inside the first block", TextAt({0, 0})},
		{"a loose text after an element", At({2})},
		{"the root", Root()},
	};
	for (const Case& c : cases) {
		// These merges are just asked whether they are valid, so they can live on the stack.
		MergeElementsAction merge(c.node);
		EXPECT_FALSE(merge.IsValid()) << c.name;
	}
	auto* invalid = new MergeElementsAction(ElementAt({0}));
	// Performing an invalid merge must do nothing and must not throw, and an undo after it must
	// leave the document alone too.
	Perform(invalid);
	EXPECT_EQ(Xml(), "<doc><p>first</p><!--c-->text<p>two</p></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>first</p><!--c-->text<p>two</p></doc>");
}

TEST_F(StructureActionTest, NewLeafBlockCopiesTheTagWhenNoneIsGiven)
{
	Show("<doc><p>one</p><h>two</h></doc>");
	auto* same = new NewLeafBlockAction(ElementAt({0}), "");
	// The new block is written as <p></p> and not as <p/> because it holds an empty text, ready
	// for the caret.
	ExpectDoUndoRedo(same, "<doc><p>one</p><p></p><h>two</h></doc>");
	EXPECT_EQ(same->GetNewElement()->FirstChild(), same->GetNewText());

	// ExpectDoUndoRedo leaves the action done, so it is undone before the next case. The next
	// action may then drop it, and same is not used any more.
	Undo();
	ExpectDoUndoRedo(new NewLeafBlockAction(ElementAt({1}), "p"), "<doc><p>one</p><h>two</h><p></p></doc>");
}

TEST_F(StructureActionTest, NewElementGoesBeforeTheNodeGiven)
{
	Show("<doc><p>one two</p></doc>");
	ExpectDoUndoRedo(new NewElementAction("em", ElementAt({0}), TextAt({0, 0})), "<doc><p><em/>one two</p></doc>");
	Undo();
	// A null node means the end of the parent, so the element follows the text here and precedes
	// it above.
	ExpectDoUndoRedo(new NewElementAction("em", ElementAt({0}), nullptr), "<doc><p>one two<em/></p></doc>");
}

TEST_F(StructureActionTest, NewElementAfterASplitText)
{
	Show("<doc><p>one two</p></doc>");
	auto* composite = new CompositeAction;
	auto* split = new SplitTextAction(TextAt({0, 0}), 4);
	composite->AddAction(split);
	// The new text is asked for before the split has run: the node exists from the action's
	// construction, so it can already serve as the place for the element.
	composite->AddAction(new NewElementAction("em", ElementAt({0}), split->GetNewText()));
	ExpectDoUndoRedo(composite, "<doc><p>one <em/>two</p></doc>");
}

// Each action owns the nodes it holds outside the document: dropped undone
// (a new action after an undo) or dropped done, nothing leaks and nothing
// is freed twice.
TEST_F(StructureActionTest, DroppedActionsFreeTheNodesTheyHold)
{
	Show("<doc><p>one <em>two three</em></p><p>four</p></doc>");
	SplitAt(TextAt({0, 1, 0}), 4, ElementAt({0}));
	Perform(new NewLeafBlockAction(ElementAt({0}), ""));
	Perform(new NewElementAction("em", ElementAt({0}), nullptr));
	Undo();
	Undo();
	// Three undos for three steps: the element, the block and the split. Then child 1 is the
	// paragraph "four" again, which the merge below relies on.
	Undo();
	// Drops the three undone actions with their copies, block and element.
	Perform(new MergeElementsAction(ElementAt({1})));
	EXPECT_EQ(Xml(), "<doc><p>one <em>two threefour</em></p></doc>");
	EXPECT_FALSE(director->CanRedo());
	// The director's history goes with the merge holding the removed block.
}

// The display follows structure changes that turn an inline element into
// a block, move a text under a different "white-space", or bring back text
// between blocks after its display was left out as blank.
TEST_F(StructureActionTest, MergingBlocksIntoAnInlineElementMakesItABlock)
{
	Show("<doc><p>one <em>two</em></p><section><h>head</h><p>body</p></section></doc>");
	// The heading is the first element of its section, so the whole section is merged. Its blocks
	// land inside the emphasis that ends the paragraph.
	auto* merge = new MergeElementsAction(ElementAt({1, 0}));
	ASSERT_EQ(merge->NodeToMerge(), ElementAt({1}));
	EXPECT_EQ(merge->Target(), ElementAt({0, 1}));
	ExpectDoUndoRedo(merge, "<doc><p>one <em>two<h>head</h><p>body</p></em></p></doc>");
}

TEST_F(StructureActionTest, TextMergedIntoPreformattedTextIsCutAgain)
{
	Show("<doc><pre>x</pre><p>a  b\tc</p></doc>");
	// The characters stay the same. What changes is the element above them, and with it whether
	// the two spaces and the tab are kept as they are.
	ExpectDoUndoRedo(new MergeElementsAction(ElementAt({1})), "<doc><pre>xa  b\tc</pre></doc>");
}

TEST_F(StructureActionTest, TextRestoredBetweenBlocksIsShownAgain)
{
	Show("<doc><section><h>T</h>x<p>y</p></section></doc>");
	Text* loose = TextAt({0, 1});
	// Removes the single character of the text between heading and paragraph, leaving an empty
	// node in place.
	Perform(new BackCharsAction(loose, 0, 1));
	// Any change to the section loads it again, leaving the blank text out.
	Perform(new NewLeafBlockAction(ElementAt({0, 0}), ""));
	ExpectDisplayFollowsDocument();
	// The first undo takes the new block away, the second puts "x" back into a text that had no
	// display in between.
	Undo();
	Undo();
	EXPECT_EQ(Xml(), "<doc><section><h>T</h>x<p>y</p></section></doc>");
	ExpectDisplayFollowsDocument();
}

TEST_F(StructureActionTest, TheRootElementIsNeverSplitOrJoinedByASecondRoot)
{
	Show("<doc>hello world</doc>");
	// Serialized from the document node and not from the root element, so that a second root next
	// to the first would show.
	const std::string original = Xml(Doc());
	auto* composite = new CompositeAction;
	composite->AddAction(new SplitTextAction(TextAt({0}), 6));
	composite->AddAction(new SplitElementAction(Root(), TextAt({0})));
	// Splitting the root, adding a block after it and creating an element under the document node
	// would each make a second root, so each must throw.
	EXPECT_THROW(Perform(composite), InternalException);
	EXPECT_THROW(Perform(new NewLeafBlockAction(Root(), "")), InternalException);
	EXPECT_THROW(Perform(new NewElementAction("doc", Doc(), nullptr)), InternalException);
	EXPECT_EQ(Xml(Doc()), original);
	EXPECT_FALSE(director->CanUndo());
	ExpectDisplayFollowsDocument();
}

}  // namespace
