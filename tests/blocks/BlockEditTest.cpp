#include "BlockFixture.h"
#include "actions/SelectBetweenBlocksAction.h"
#include "actions/SelectBlockElementsAction.h"
#include "foundation/InternalException.h"

namespace {

const std::string backspace = "\b";
const std::string del = "\x7f";

string_slice KeyOf(const std::string& key)
{
	return string_slice(key.data(), (unsigned int) key.size());
}

}  // namespace

TEST_F(BlockTest, ClicksBetweenBlocksAndOnEmptyElements)
{
	// p(a) lies at 0..13, p(b) at 23..36 (the margins collapse to 10); in
	// sec the h blocks stand 13 high with no gap.
	Show("<doc><p>a</p><p>b</p><sec><h>c</h><h>d</h></sec><p>e<em/>f<note/></p></doc>");
	struct Case {
		int x, y;
		const char* selected;
	} cases[] = {
		{5, 5, "glyphs 1 [a|]"},
		{5, 18, "between p(a)|p(b) in doc(abcdef)"},
		{30, 50, "glyphs 1 [c|]"},
		{5, 160, "none"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
		EXPECT_EQ(ClickSelects(c.x, c.y), c.selected);
	}
	// The whole-node selections: a block element as a block, an empty
	// inline element as the caret in its empty placeholder; one whose
	// placeholder shows text has none until inline elements are selectable.
	EXPECT_EQ(DescribeOwned(Block("sec")->GetSelection()), "element sec(cd)");
	EXPECT_EQ(DescribeOwned(Block("em")->GetSelection()), "empty <em>");
	EXPECT_EQ(DescribeOwned(Block("em")->StartSelection()), "empty <em>");
}

TEST_F(BlockTest, DeletingBlocksLeavesTheCaretBetweenTheNeighbours)
{
	struct Case {
		const char* name;
		const char* firstTag;
		int first;
		const char* lastTag;
		int last;
		std::string key;
		const char* after;
		const char* caret;
	} cases[] = {
		{"one block", "p", 1, "p", 1, backspace, "<doc><p>a</p><p>c</p><h>d</h></doc>",
	     "between p(a)|p(c) in doc(acd)"},
		{"two blocks", "p", 0, "p", 1, del, "<doc><p>c</p><h>d</h></doc>", "between |p(c) in doc(cd)"},
		{"the last block", "h", 0, "h", 0, backspace, "<doc><p>a</p><p>b</p><p>c</p></doc>",
	     "between p(c)| in doc(abc)"},
		{"up to the last block", "p", 2, "h", 0, del, "<doc><p>a</p><p>b</p></doc>", "between p(b)| in doc(ab)"},
	};
	const char* original = "<doc><p>a</p><p>b</p><p>c</p><h>d</h></doc>";
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Show(original);
		if (c.first == c.last && std::string(c.firstTag) == c.lastTag)
			SelectBlock(c.firstTag, c.first);
		else
			SelectRun(c.firstTag, c.first, c.lastTag, c.last);
		std::string before = Selected();
		Key(KeyOf(c.key));
		EXPECT_EQ(Xml(), c.after);
		EXPECT_EQ(Selected(), c.caret);
		EXPECT_EQ(TreeDifference(), "");
		// Undo brings back the blocks and the same selection of them.
		Undo();
		EXPECT_EQ(Xml(), original);
		EXPECT_EQ(Selected(), before);
		EXPECT_EQ(TreeDifference(), "");
		Redo();
		EXPECT_EQ(Xml(), c.after);
		EXPECT_EQ(Selected(), c.caret);
	}
}

TEST_F(BlockTest, DeletingTheOnlyBlocksLeavesTheCaretInTheEmptyParent)
{
	Show("<doc><sec><p>a</p></sec><h>b</h></doc>");
	SelectBlock("p", 0);
	Key(KeyOf(backspace));
	EXPECT_EQ(Xml(), "<doc><sec/><h>b</h></doc>");
	// The paragraph's margins no longer collapse through sec: the gap
	// below it closes.
	EXPECT_EQ(TreeDifference(), "");
	// Nothing is left in sec to stand between: its empty content takes
	// the caret, and typing gives it its first text.
	EXPECT_EQ(Selected(), "empty <sec>");
	Type("x");
	EXPECT_EQ(Xml(), "<doc><sec>x</sec><h>b</h></doc>");
	Undo();
	Undo();
	EXPECT_EQ(Xml(), "<doc><sec><p>a</p></sec><h>b</h></doc>");
	EXPECT_EQ(Selected(), "element p(a)");
	EXPECT_EQ(TreeDifference(), "");
}

TEST_F(BlockTest, TheRootElementIsNeverDeleted)
{
	Show("<doc><p>a</p></doc>");
	SelectBlock("doc");
	Key(KeyOf(backspace));
	EXPECT_EQ(Xml(), "<doc><p>a</p></doc>");
	EXPECT_FALSE(keys->CanUndo());
}

TEST_F(BlockTest, TypingOnARunKeepsTheFirstBlockHoldingTheText)
{
	const char* original = "<doc><h>x</h><p>a<em>b</em></p><p>c</p><p>d</p></doc>";
	struct Case {
		std::string key;
		const char* after;
		const char* caret;
	} cases[] = {
		{"Z", "<doc><h>x</h><p>Z</p></doc>", "glyphs 1 [Z|]"},
		// Return too: outside preformatted text the line feed shows as a space.
		{"\n", "<doc><h>x</h><p>\n</p></doc>", "glyphs 1 [ |]"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.key);
		Show(original);
		SelectRun("p", 0, "p", 2);
		Key(KeyOf(c.key));
		EXPECT_EQ(Xml(), c.after);
		EXPECT_EQ(Selected(), c.caret);
		Undo();
		EXPECT_EQ(Xml(), original);
		EXPECT_EQ(Selected(), "run p(ab)..p(d)");
	}
	// More typing goes on in the new text.
	Show(original);
	SelectRun("p", 0, "p", 1);
	Type("Yes");
	EXPECT_EQ(Xml(), "<doc><h>x</h><p>Yes</p><p>d</p></doc>");
}

TEST_F(BlockTest, ARunOverLooseTextReplacesItAll)
{
	Show("<doc><p>a</p>loose<p>b</p><p>c</p></doc>");
	SelectRun("p", 0, "p", 1);
	Type("z");
	EXPECT_EQ(Xml(), "<doc><p>z</p><p>c</p></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>a</p>loose<p>b</p><p>c</p></doc>");
}

TEST_F(BlockTest, TypingOnABlockElementReplacesItsContent)
{
	Show("<doc><p>a<em>b</em></p><h>c</h></doc>");
	SelectBlock("p");
	Type("xy");
	EXPECT_EQ(Xml(), "<doc><p>xy</p><h>c</h></doc>");
	EXPECT_EQ(Selected(), "glyphs 2 [xy|]");
	// Pasting does the same with the clipboard's text, as plain text.
	SelectBlock("h");
	Paste("<b>&");
	EXPECT_EQ(Xml(), "<doc><p>xy</p><h>&lt;b&gt;&amp;</h></doc>");
	Undo();
	EXPECT_EQ(Selected(), "element h(c)");
	EXPECT_EQ(Xml(), "<doc><p>xy</p><h>c</h></doc>");
	// Nothing is pasted onto a run of blocks.
	SelectRun("p", 0, "h", 0);
	EXPECT_FALSE(keys->GetSelection()->CanPaste());
}

TEST_F(BlockTest, TypingBetweenBlocksStartsABlockOfTheKindAbove)
{
	const char* original = "<doc><h>t</h><p>a</p></doc>";
	Show(original);
	// Between h and p: a new h.
	Select(new BetweenBlocksSelection(Block("doc"), Block("p")));
	Type("xy");
	EXPECT_EQ(Xml(), "<doc><h>t</h><h>xy</h><p>a</p></doc>");
	EXPECT_EQ(Selected(), "glyphs 2 [xy|]");
	while (keys->CanUndo())
		Undo();
	EXPECT_EQ(Xml(), original);
	EXPECT_EQ(Selected(), "between h(t)|p(a) in doc(ta)");
	// After the last block: a new p at the end.
	Select(new BetweenBlocksSelection(Block("doc"), nullptr));
	Type("z");
	EXPECT_EQ(Xml(), "<doc><h>t</h><p>a</p><p>z</p></doc>");
	Undo();
	EXPECT_EQ(Selected(), "between p(a)| in doc(ta)");
	// At the start of the parent there is no block above: nothing happens,
	// and Backspace, Delete and Return do nothing anywhere between blocks.
	Select(new BetweenBlocksSelection(Block("doc"), Block("h")));
	for (const std::string& key : {std::string("q"), backspace, del, std::string("\n")}) {
		Key(KeyOf(key));
		EXPECT_EQ(Xml(), original);
	}
	EXPECT_EQ(Selected(), "between |h(t) in doc(ta)");
}

TEST_F(BlockTest, TypingBetweenBlocksNeverCopiesAnElementThatOccursOnce)
{
	const char* original = "<doc><head><h>t</h></head><p>a</p></doc>";
	Show(original);
	Select(new BetweenBlocksSelection(Block("doc"), Block("p")));
	Type("x");
	EXPECT_EQ(Xml(), original);
	EXPECT_FALSE(keys->CanUndo());
}

TEST_F(BlockTest, ArrowsLeaveAndEnterTheCaretBetweenBlocks)
{
	Show("<doc><p>ab</p><p>cd</p></doc>");
	Select(new BetweenBlocksSelection(Block("doc"), Block("p", 1)));
	Key(Keys::RightArrowKey);
	EXPECT_EQ(Selected(), "glyphs 0 [|cd]");
	Key(Keys::LeftArrowKey);
	EXPECT_EQ(Selected(), "between p(ab)|p(cd) in doc(abcd)");
	Key(Keys::LeftArrowKey);
	EXPECT_EQ(Selected(), "glyphs 2 [ab|]");
	// From a run or a block element: its start and its end.
	SelectRun("p", 0, "p", 1);
	Key(Keys::RightArrowKey);
	EXPECT_EQ(Selected(), "glyphs 2 [cd|]");
	SelectBlock("p", 1);
	Key(Keys::LeftArrowKey);
	EXPECT_EQ(Selected(), "glyphs 0 [|cd]");
}

TEST_F(BlockTest, AnEmptyElementTakesItsFirstText)
{
	const char* original = "<doc><p>a<em/>b</p></doc>";
	Show(original);
	Select(Block("em")->StartSelection());
	ASSERT_EQ(Selected(), "empty <em>");
	// Backspace, Delete and Return do nothing there.
	for (const std::string& key : {backspace, del, std::string("\n")})
		Key(KeyOf(key));
	EXPECT_EQ(Xml(), original);
	Type("xy");
	EXPECT_EQ(Xml(), "<doc><p>a<em>xy</em>b</p></doc>");
	EXPECT_EQ(Selected(), "glyphs 2 [xy|]");
	while (keys->CanUndo())
		Undo();
	EXPECT_EQ(Xml(), original);
	EXPECT_EQ(Selected(), "empty <em>");
	Paste("pasted");
	EXPECT_EQ(Xml(), "<doc><p>a<em>pasted</em>b</p></doc>");
	// The arrows leave it like any caret at the end of a text.
	Undo();
	Key(Keys::RightArrowKey);
	EXPECT_EQ(Selected(), "glyphs 0 [|b]");
}

TEST_F(BlockTest, DraggingGrowsARunOneSiblingBlockAtATime)
{
	// Four paragraphs 13 high, 10 apart: tops 0, 23, 46, 69.
	Show("<doc><p>a</p><p>b</p><p>c</p><p>d</p></doc>");
	SelectBlock("p", 1);
	struct Case {
		int y;
		const char* selected;
	} cases[] = {
		{5, "run p(a)..p(b)"},    // up into a
		{17, "element p(b)"},     // the gap above b: still b
		{30, "element p(b)"},     // inside b
		{40, "element p(b)"},     // the gap below b
		{48, "run p(b)..p(c)"},   // down into c
		{100, "run p(b)..p(d)"},  // below the last block: up to it
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.y);
		Selection* anchor = keys->GetSelection();
		Selection* extended = anchor->ExtendTo(BPoint(5, (float) c.y));
		EXPECT_EQ(Describe(extended), c.selected);
		if (extended != anchor)
			delete extended;
	}
	// A run ends on elements: loose text between blocks stays out until
	// the point reaches the element beyond it, and then comes in with it.
	Show("<doc><p>a</p>loose<p>b</p>more<p>c</p></doc>");
	SelectBlock("p", 1);
	struct Loose {
		int y;
		const char* selected;
	} loose[] = {
		{30, "element p(b)"},     // on the loose text above b
		{5, "run p(a)..p(b)"},    // on a
		{75, "element p(b)"},     // on the text below b
		{100, "run p(b)..p(c)"},  // on c
	};
	ASSERT_EQ(Block("p", 1)->Top(), 46);
	ASSERT_EQ(Block("p", 2)->Top(), 92);
	for (const Loose& c : loose) {
		SCOPED_TRACE(c.y);
		Selection* anchor = keys->GetSelection();
		Selection* extended = anchor->ExtendTo(BPoint(5, (float) c.y));
		EXPECT_EQ(Describe(extended), c.selected);
		if (extended != anchor)
			delete extended;
	}
	Show("<doc><p>a</p><p>b</p><p>c</p><p>d</p></doc>");
	// A run grows from its own ends and keeps them inside it.
	SelectRun("p", 1, "p", 2);
	std::unique_ptr<Selection> up(keys->GetSelection()->ExtendTo(BPoint(5, 2)));
	EXPECT_EQ(Describe(up.get()), "run p(a)..p(c)");
	EXPECT_EQ(keys->GetSelection()->ExtendTo(BPoint(5, 50)), keys->GetSelection());
}

TEST_F(BlockTest, CopyPutsTheBlocksOnTheClipboardAsXML)
{
	Show("<doc><p>a &amp; b</p>\n<p>c<em>d</em></p><p>e</p></doc>");
	SelectRun("p", 0, "p", 1);
	keys->CopyToClipboard();
	EXPECT_EQ(platform.ClipboardData("text/xml"), "<p>a &amp; b</p>\n<p>c<em>d</em></p>");
	EXPECT_EQ(platform.ClipboardData("text/plain"), "a & b\n\ncd") << "the text as shown, a blank line between blocks";
	SelectBlock("p", 2);
	keys->CopyToClipboard();
	EXPECT_EQ(platform.ClipboardData("text/xml"), "<p>e</p>");
	// Cut copies, then removes the blocks as Backspace does.
	SelectRun("p", 1, "p", 2);
	keys->Cut();
	EXPECT_EQ(platform.ClipboardData("text/xml"), "<p>c<em>d</em></p><p>e</p>");
	EXPECT_EQ(Xml(), "<doc><p>a &amp; b</p>\n</doc>");
}

TEST_F(BlockTest, PromotingGoesUpToTheEnclosingBlock)
{
	Show("<doc><sec><p>a</p><p>b</p></sec></doc>");
	SelectRun("p", 0, "p", 1);
	keys->GetSelection()->Promote(keys.get());
	EXPECT_EQ(Selected(), "element sec(ab)");
	keys->GetSelection()->Promote(keys.get());
	EXPECT_EQ(Selected(), "element doc(ab)");
	// The root's parent is the document, which has no selection: the root
	// stays selected.
	keys->GetSelection()->Promote(keys.get());
	EXPECT_EQ(Selected(), "element doc(ab)");
	Select(new BetweenBlocksSelection(Block("sec"), Block("p", 1)));
	keys->GetSelection()->Promote(keys.get());
	EXPECT_EQ(Selected(), "element sec(ab)");
}

TEST_F(BlockTest, SelectActionsSetBlockSelectionsAndUndoClearsThem)
{
	Show("<doc><p>a</p><p>b</p></doc>");
	SelectBlockElementsAction one(Find("p", 1), Find("p", 1));
	one.Do(keys.get());
	EXPECT_EQ(Selected(), "element p(b)");
	SelectBlockElementsAction two(Find("p", 0), Find("p", 1));
	two.Do(keys.get());
	EXPECT_EQ(Selected(), "run p(a)..p(b)");
	two.Undo(keys.get());
	EXPECT_EQ(Selected(), "none");
	SelectBetweenBlocksAction between(Find("doc"), Find("p", 1));
	between.Do(keys.get());
	EXPECT_EQ(Selected(), "between p(a)|p(b) in doc(ab)");
	// A node that is no block of the parent is an internal error.
	Node* text = Find("p")->FirstChild();
	SelectBetweenBlocksAction wrong(Find("doc"), text);
	try {
		wrong.Do(keys.get());
		FAIL() << "no error";
	}
	catch (const InternalException& e) {
		EXPECT_EQ(std::string(e.Description().begin(), e.Description().end()),
		          "SelectBetweenBlocksAction: Couldn't get 'before' display node.");
	}
	keys->ClearDeletedSelections();
}

TEST_F(BlockTest, TypedTagNamesRenameBlocksAndEmptyElementsAndInsertBetweenBlocks)
{
	const char* original = "<doc><p class=\"x\">a<em/></p><h>b</h></doc>";
	Show(original);
	auto confirm = [&](const char* name) {
		DisplayDirector::RefreshCycle cycle(keys.get());
		dynamic_cast<TagSelection*>(keys->GetSelection())->TagNameChanged(String(name), keys.get());
	};
	// A block element: renamed (its attributes stay with the old element),
	// unless the name is empty or its own.
	SelectBlock("p");
	confirm("");
	confirm("p");
	EXPECT_FALSE(keys->CanUndo());
	confirm("h");
	keys->ClearDeletedSelections();
	EXPECT_EQ(Xml(), "<doc><h>a<em/></h><h>b</h></doc>");
	EXPECT_EQ(Selected(), "element h(a)");
	Undo();
	EXPECT_EQ(Xml(), original);
	EXPECT_EQ(Selected(), "element p(a)");
	// Between blocks: a new empty element of that tag there.
	Select(new BetweenBlocksSelection(Block("doc"), Block("h")));
	confirm("sec");
	keys->ClearDeletedSelections();
	EXPECT_EQ(Xml(), "<doc><p class=\"x\">a<em/></p><sec/><h>b</h></doc>");
	EXPECT_EQ(Selected(), "element sec()");
	Undo();
	EXPECT_EQ(Selected(), "between p(a)|h(b) in doc(ab)");
	// At an empty element the name renames it instead.
	Select(Block("em")->StartSelection());
	confirm("note");
	keys->ClearDeletedSelections();
	EXPECT_EQ(Xml(), "<doc><p class=\"x\">a<note/></p><h>b</h></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p class=\"x\">a<em/></p><h>b</h></doc>");
	EXPECT_EQ(Selected(), "empty <em>");
}

TEST_F(BlockTest, DoubleClicksPromoteFromAWordUpToTheBlocks)
{
	Show("<doc><sec><p>ab <em>cd</em></p></sec></doc>");
	CaretAt(1, 1);
	ASSERT_EQ(Selected(), "character 1 [c|d]");
	// The word is the whole text of em: em itself; then the blocks around.
	const char* steps[] = {"inline <em>", "element p(ab cd)", "element sec(ab cd)", "element doc(ab cd)"};
	for (const char* expected : steps) {
		keys->GetSelection()->Promote(keys.get());
		keys->ClearDeletedSelections();
		EXPECT_EQ(Selected(), expected);
	}
}
