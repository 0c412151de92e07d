/*
 * Drives the tag label through the window's keys and compares three views of the result: the
 * label's dump, the caret or range inside it, and the document's XML. Tab opens the label, and Tab
 * or Enter applies the typed name. Escape closes a label that is being edited and otherwise undoes
 * the last change. The name reaches the document only when it is applied, so the tests check the
 * XML both before and after that key.
 */
#include "tests/tags/TagFixture.h"

#include "selection/BetweenBlocksSelection.h"

#include <algorithm>

namespace {

// rfind with position 0 matches only at the start of a stroke, so callers can give pen, mode and
// colour and leave out the coordinates after the colon.
bool Holds(const std::vector<std::string>& strokes, const std::string& start)
{
	return std::any_of(strokes.begin(), strokes.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; });
}

TEST_F(TagTest, AnEmptyNameGivesAnEmptyLabelWhoseCaretGrowsWithTheName)
{
	Open("<doc><p>one two</p></doc>");
	CaretAt(FirstText(Child(Root(), 0)), 3);
	std::string caret = CaretText(director->GetSelection());
	Key("\t");
	// 7 px left of the caret, its bottom 8 px below the top of the line:
	// emptyWidth and the outsets wide, a line and the outsets high.
	EXPECT_EQ(Label(), "tag label \"\" 17,-9,37,8 editing\n");
	EXPECT_EQ(InLabel(), "glyphs 0 [|]");
	Type("em");
	// A name takes 8 px a letter plus 10: "em" is 26 wide, 17 to 43. The empty label is 20 wide,
	// so "e" with its 18 is narrower than no name at all.
	EXPECT_EQ(Label(), "tag label \"em\" 17,-9,43,8 editing\n");
	EXPECT_EQ(InLabel(), "glyphs 2 [em|]");
	// The caret's bounds cover the grown label and the caret inside it.
	Rectangle bounds = Current()->Bounds();
	EXPECT_TRUE(bounds.Contains(Editor()->DrawnBounds())) << RectText(bounds);
	Key("\b");
	EXPECT_EQ(Label(), "tag label \"e\" 17,-9,35,8 editing\n");
	Type("m");
	EXPECT_EQ(Xml(), "<doc><p>one two</p></doc>") << "typing a name changes nothing yet";

	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>one<em/> two</p></doc>");
	EXPECT_EQ(CaretText(director->GetSelection()), "empty <em>");
	Type("hi");
	EXPECT_EQ(Xml(), "<doc><p>one<em>hi</em> two</p></doc>");

	// Two Escapes take back the new element and both typed letters; the keys typed into the label
	// add no undo steps of their own.
	Key(Keys::EscKey);
	Key(Keys::EscKey);
	EXPECT_EQ(Xml(), "<doc><p>one two</p></doc>");
	EXPECT_EQ(CaretText(director->GetSelection()), caret);
	// Key() clears the modifiers before each key, so redo has to set Shift and call KeyDown
	// directly.
	view->SetCurModifiers(Keys::shiftModifier);
	director->KeyDown(Keys::EscKey);
	director->KeyDown(Keys::EscKey);
	EXPECT_EQ(Xml(), "<doc><p>one<em>hi</em> two</p></doc>");
}

TEST_F(TagTest, ALabelThatWouldPassThePageEdgeEndsAtIt)
{
	// 58 characters: the caret at their end stands at x 464 of the 479 the page is wide.
	Open("<doc><p>" + std::string(58, 'a') + "</p></doc>");
	CaretAt(FirstText(Child(Root(), 0)), 58);
	Key("\t");
	// 464 - 7 = 457, and the empty width of 20 ends at 477, still inside the page. "abc" needs 34
	// and would end at 491, so the label moves left to 479 - 34 = 445.
	EXPECT_EQ(Label(), "tag label \"\" 457,-9,477,8 editing\n");
	Type("abc");
	EXPECT_EQ(Label(), "tag label \"abc\" 445,-9,479,8 editing\n");
	Type("def");
	EXPECT_EQ(Label(), "tag label \"abcdef\" 421,-9,479,8 editing\n");
}

TEST_F(TagTest, AnElementShowsItsNameAndTabSelectsAllOfIt)
{
	Open("<doc><p>say <em>big</em> dog</p></doc>");
	Element* em = Child(Child(Root(), 0), 0);
	SelectElement(em);
	// 6 px in from the outline's bounds, which start 4 px left of "big".
	EXPECT_EQ(Label(), "tag label \"em\" 34,-9,60,8 shown\n");
	EXPECT_EQ(InLabel(), "none");
	Key("\t");
	EXPECT_EQ(Label(), "tag label \"em\" 34,-9,60,8 editing\n");
	EXPECT_EQ(InLabel(), "range \"em\"");
	// The whole name is selected, so the first letter typed replaces "em" instead of adding to it.
	Type("b");
	EXPECT_EQ(Label(), "tag label \"b\" 34,-9,52,8 editing\n");
	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>say <b>big</b> dog</p></doc>");
	// Applying the name leaves a new selection, which is drawn here before its label is read, as
	// SelectElement does.
	Draw();
	EXPECT_EQ(Label(), "tag label \"b\" 34,-9,52,8 shown\n");

	Key(Keys::EscKey);
	EXPECT_EQ(Xml(), "<doc><p>say <em>big</em> dog</p></doc>");
	Draw();
	EXPECT_EQ(Label(), "tag label \"em\" 34,-9,60,8 shown\n") << "the element is selected again";
}

TEST_F(TagTest, EscapePutsTheNameBackAndChangesNothing)
{
	Open("<doc><p>one</p><p>two</p></doc>");
	CaretAt(FirstText(Child(Root(), 0)), 3);
	// Gives the document one undo step, so an Escape that slipped through the label to undo would
	// turn "oneX" back into "one".
	Type("X");
	SelectElement(Child(Root(), 0));
	EXPECT_EQ(Label(), "tag label \"p\" 2,-9,20,8 shown\n");
	Key("\t");
	Type("h2x");
	EXPECT_EQ(Label(), "tag label \"h2x\" 2,-9,36,8 editing\n");
	Key(Keys::EscKey);
	EXPECT_EQ(Label(), "tag label \"p\" 2,-9,20,8 shown\n");
	EXPECT_EQ(Xml(), "<doc><p>oneX</p><p>two</p></doc>") << "Escape in the label undoes nothing";
	EXPECT_FALSE(director->CanRedo());
	// Tab again starts from the element's own name.
	Key("\t");
	EXPECT_EQ(InLabel(), "range \"p\"");
	Key("\t");
	EXPECT_EQ(Label(), "tag label \"p\" 2,-9,20,8 shown\n") << "the same name changes nothing";
	EXPECT_EQ(Xml(), "<doc><p>oneX</p><p>two</p></doc>");

	// At a caret the label goes.
	CaretAt(FirstText(Child(Root(), 1)), 1);
	Key("\t");
	Type("em");
	Key(Keys::EscKey);
	EXPECT_EQ(Label(), "");
	EXPECT_EQ(Xml(), "<doc><p>oneX</p><p>two</p></doc>");
	// A name of blanks only is no name: the label goes the same way.
	Key("\t");
	Type("  ");
	Key("\n");
	EXPECT_EQ(Label(), "");
	EXPECT_EQ(Xml(), "<doc><p>oneX</p><p>two</p></doc>");
	// With the label gone, Escape is undo again.
	Key(Keys::EscKey);
	// A single Escape reaches the typed X, which shows that none of the label rounds above left an
	// undo step.
	EXPECT_EQ(Xml(), "<doc><p>one</p><p>two</p></doc>");
}

TEST_F(TagTest, RenamingABlockGivesTheDocumentBackByteForByteOnUndo)
{
	Open("<doc><p class=\"lead\">one</p><p>two</p></doc>");
	SelectElement(Child(Root(), 0));
	Key("\t");
	Type("h2");
	Key("\n");
	// The new element does not carry the class attribute over, so undo has to bring back more than
	// the name.
	EXPECT_EQ(Xml(), "<doc><h2>one</h2><p>two</p></doc>");
	Draw();
	EXPECT_EQ(Label(), "tag label \"h2\" 2,-9,28,8 shown\n");
	Key(Keys::EscKey);
	EXPECT_EQ(Xml(), "<doc><p class=\"lead\">one</p><p>two</p></doc>");
	Draw();
	EXPECT_EQ(Label(), "tag label \"p\" 2,-9,20,8 shown\n");
}

TEST_F(TagTest, RenamingTheRootShowsTheDocumentAgainUnderItsNewName)
{
	// The window builds its tree afresh for a new root element, whose
	// children (the white space between the blocks among them) come along.
	Open("<doc>\n<p>one</p>\n<p>two</p>\n</doc>");
	SelectElement(Root());
	Key("\t");
	Type("page");
	Key("\n");
	// Xml() asks the document for its root on each call. An Element pointer taken before the
	// rename would still mean the old root.
	EXPECT_EQ(Xml(), "<page>\n<p>one</p>\n<p>two</p>\n</page>");
	Draw();
	EXPECT_EQ(Label(), "tag label \"page\" 2,-9,44,8 shown\n");
	Key(Keys::EscKey);
	EXPECT_EQ(Xml(), "<doc>\n<p>one</p>\n<p>two</p>\n</doc>");
	view->SetCurModifiers(Keys::shiftModifier);
	director->KeyDown(Keys::EscKey);
	EXPECT_EQ(Xml(), "<page>\n<p>one</p>\n<p>two</p>\n</page>");
}

TEST_F(TagTest, ATypedNameWrapsARangeAndBetweenBlocksMakesAnElement)
{
	Open("<doc><p>one two three</p></doc>");
	TextDisplayNode* text = DisplayOf(FirstText(Child(Root(), 0)));
	// Offset 4 is the "t" of "two". The glyph there spans the whole word, so using it as both
	// first and last selects offsets 4 to 7.
	GlyphRef word(text, text->GlyphAtOffset(4));
	director->SetSelection(new GlyphsSelection(word, word));
	Key("\t");
	EXPECT_EQ(InLabel(), "glyphs 0 [|]") << "a range has no name of its own";
	Type("strong");
	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>one <strong>two</strong> three</p></doc>");
	Key(Keys::EscKey);
	EXPECT_EQ(Xml(), "<doc><p>one two three</p></doc>");
	// Undo must restore the range itself, not just a caret at the same place.
	auto* range = dynamic_cast<GlyphsSelection*>(director->GetSelection());
	ASSERT_NE(range, nullptr);
	EXPECT_EQ(range->FirstGlyph().StartOffset(), 4);
	EXPECT_EQ(range->LastGlyph().EndOffset(), 7);

	auto* root = dynamic_cast<BlockableDisplayNode*>(director->DisplayNodeFor(Root(), false));
	// With null as its second argument the selection stands after the last block, so the h2 lands
	// behind the paragraph.
	director->SetSelection(new BetweenBlocksSelection(root, nullptr));
	Key("\t");
	Type("h2");
	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>one two three</p><h2/></doc>");
}

TEST_F(TagTest, ANameThatIsNoXMLNameIsRefusedAndStaysToBeRetyped)
{
	RecordingAlerts alerts;
	Open("<doc><p>say <em>big</em> dog</p></doc>");
	SelectElement(Child(Child(Root(), 0), 0));
	struct Refused {
		const char* typed;
		const char* rule;
	};
	for (Refused refused : {Refused{"2x", "start with a letter"}, Refused{"a b", "blanks"},
	                        Refused{"a<b", "only letters"}, Refused{"x:", "colon"}}) {
		// Cleared for each name, so that the count of one below belongs to this refusal alone.
		alerts.alerts.clear();
		Key("\t");
		Type(refused.typed);
		Key("\n");
		ASSERT_EQ(alerts.alerts.size(), 1u) << refused.typed;
		const std::string& text = alerts.alerts[0].text;
		EXPECT_NE(text.find(std::string("\u201C") + refused.typed + "\u201D can\u2019t be the name of an element"),
		          std::string::npos)
			<< text;
		EXPECT_NE(text.find(refused.rule), std::string::npos) << text;
		EXPECT_EQ(Xml(), "<doc><p>say <em>big</em> dog</p></doc>");
		EXPECT_FALSE(director->CanUndo());
		EXPECT_EQ(InLabel(), std::string("range \"") + refused.typed + "\"") << "the typed name stays selected";
		// Closes the label, which a refusal leaves open. Otherwise the Tab of the next round would
		// apply the refused name again instead of opening a label.
		Key(Keys::EscKey);
	}
	Key("\t");
	Type("2x");
	// Tab applies the name just as Enter does, so "2x" is refused here too. It stays selected, and
	// the "i" typed next replaces it.
	Key("\t");
	Type("i");
	Key("\t");
	EXPECT_EQ(Xml(), "<doc><p>say <i>big</i> dog</p></doc>");
}

TEST_F(TagTest, TheLabelIsTranslucentWhiteOutlinedInTheSelectionColourAndKeptClearOfOutlines)
{
	Open("<doc><p>say <em>big</em> dog</p></doc>");
	for (Element* element : {Child(Root(), 0), Child(Child(Root(), 0), 0)}) {
		SelectElement(element);
		// The plain label comes first, because the Tab of the second round starts editing in that
		// same label.
		for (bool editing : {false, true}) {
			if (editing)
				Key("\t");
			std::vector<std::string> strokes = Draw();
			EXPECT_TRUE(Holds(strokes, "fill pen=1 mode=10 color=255,255,255,192:")) << editing;
			EXPECT_TRUE(Holds(strokes, "pen=3 mode=10 color=0,187,255,128:")) << editing;
			// The element's outline is the first stroke; its clipping leaves
			// out the label.
			ASSERT_FALSE(lastClips.empty());
			Rectangle label = director->DocToView(Editor()->Bounds());
			// A point in the middle of the label, one pixel above its bottom edge: a label at
			// 94,51,120,68 in the view gives (107, 67). The point checked after it, (122, 70),
			// lies just past the corner and shows that no more than the label's surroundings are
			// cut away.
			BPoint inside((label.left + label.right) / 2, label.bottom - 1);
			EXPECT_FALSE(lastClips[0].Contains(inside)) << strokes[0];
			EXPECT_TRUE(lastClips[0].Contains(BPoint(label.right + 2, label.bottom + 2))) << strokes[0];
		}
		Key(Keys::EscKey);
	}
}

TEST_F(TagTest, EveryKeyRefreshesTheLabelAsItWasAndAsItIs)
{
	Open("<doc><p>one two</p></doc>");
	CaretAt(FirstText(Child(Root(), 0)), 3);
	for (const char* key : {"\t", "a", "b", "c", "d", "\b", "\b", "\b"}) {
		// Before the first Tab there is no label. The default rectangle stands for that, and the
		// check of the old bounds is skipped.
		Rectangle before = Editor() ? director->DocToView(Editor()->DrawnBounds()) : Rectangle();
		// Taken before the key, so that only rectangles refreshed because of this key count as
		// cover.
		size_t mark = director->refreshed.size();
		Key(key);
		ASSERT_NE(Editor(), nullptr) << key;
		Rectangle after = director->DocToView(Editor()->DrawnBounds());
		// The old bounds matter most when the label shrinks: going from "ab" to "a" leaves 8 px
		// that the new bounds no longer reach.
		if (before.IsValid()) {
			EXPECT_TRUE(director->Covered(mark, before)) << key << ": the old label " << RectText(before);
		}
		EXPECT_TRUE(director->Covered(mark, after)) << key << ": the new label " << RectText(after);
	}
	EXPECT_EQ(Label(), "tag label \"a\" 17,-9,35,8 editing\n");
}

TEST_F(TagTest, AnElementDrawnForTheFirstTimeShowsItsLabelWithinTheSameFrame)
{
	Open("<doc><p>say <em>big</em> dog</p></doc>");
	// Made current, it is drawn as the refresh cycle closes.
	director->SetSelection(director->DisplayNodeFor(Child(Child(Root(), 0), 0), false)->GetSelection());
	// No Draw() comes before this, unlike in SelectElement, so the label has to come from the
	// window's own drawing.
	EXPECT_EQ(Label(), "tag label \"em\" 34,-9,60,8 shown\n");
	// The depth rises on entry to DrawRegion and falls on leaving it: 1 means it ran and never
	// entered itself, 0 that it never ran.
	EXPECT_EQ(director->deepestDraw, 1) << "showing the label starts no drawing inside the drawing";
}

TEST_F(TagTest, TabInPreformattedTextIsATabCharacter)
{
	Open("<doc><pre>a b</pre></doc>");
	CaretAt(FirstText(Child(Root(), 0)), 1);
	// The fixture's stylesheet gives pre white-space='pre', and there Tab goes into the text
	// instead of opening a label.
	Key("\t");
	EXPECT_EQ(Label(), "");
	EXPECT_EQ(Xml(), "<doc><pre>a\t b</pre></doc>");
}

}  // namespace
