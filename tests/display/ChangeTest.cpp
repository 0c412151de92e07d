/*
 * Changes a laid-out document through the DOM and checks how its display tree follows. Show builds
 * the tree, the test edits nodes reached from Doc(), and Root() then gives the updated tree.
 * Display nodes kept as pointers across an edit show which ones were reused, dumps and Top() show
 * where the blocks stand, and the director's RefreshedFrom() and MovesReported() show what must be
 * drawn again and what only shifted. Positions follow from the test font: 13px a line and 8px a
 * character.
 */
#include "DisplayFixture.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "tests/support/ExpectedFile.h"
#include "tests/support/TreeChecks.h"

#include <functional>
#include <vector>

namespace {

const char* styles = "<element name='doc' display='block'/>"
					 "<element name='p' display='block' margin-top='4px' placeholder-text='Text'/>"
					 "<element name='em' display='inline'/>";

// A snapshot of the child pointers, taken before an edit to be compared with the children after
// it.
std::vector<DisplayNode*> Children(DisplayNode* node)
{
	std::vector<DisplayNode*> children;
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		children.push_back(child);
	return children;
}

}  // namespace

TEST_F(DisplayTest, InsertingAChildReusesTheSiblingsDisplays)
{
	Show("<doc><p>a</p><p>c</p></doc>", styles);
	DisplayNode* docNode = Root()->FirstChild();
	std::vector<DisplayNode*> before = Children(docNode);
	TextDisplayNode* text = dynamic_cast<TextDisplayNode*>(before[0]->FirstChild());
	ASSERT_NE(text, nullptr);
	Glyph* glyph = text->Glyphs()[0];

	Element* doc = Doc()->DocumentElement();
	Element* inserted = Document::CreateElement("p");
	inserted->AppendChild(Document::CreateTextNode("b"));
	doc->InsertBefore(inserted, doc->LastChild());

	std::vector<DisplayNode*> after = Children(docNode);
	ASSERT_EQ(after.size(), 3u);
	EXPECT_EQ(after[0], before[0]);
	EXPECT_EQ(after[2], before[1]);
	EXPECT_EQ(after[1], director->DisplayNodeFor(inserted, false));
	// The old paragraph kept its glyphs.
	EXPECT_EQ(text->Glyphs()[0], glyph);
	// Each paragraph is 13 high with a 4px margin between it and the next, so tops are 0, 17 and
	// 34 and the height 3 * 13 + 2 * 4 = 47. The first top margin is not in the height: it passes
	// up to doc and the root, as margins=4/0 shows.
	EXPECT_EQ(Dump(false), "DocumentDisplayNode block top=0 height=47 left=0 width=400 margins=4/0\n"
	                       "  ElementDisplayNode <doc> block top=0 height=47 left=0 width=400 margins=4/0\n"
	                       "    ElementDisplayNode <p> leaf top=0 height=13 left=0 width=400 margins=4/0\n"
	                       "      TextDisplayNode \"a\" font=\"Tarnwick Test Fixed\" 16\n"
	                       "    ElementDisplayNode <p> leaf top=17 height=13 left=0 width=400 margins=4/0\n"
	                       "      TextDisplayNode \"b\" font=\"Tarnwick Test Fixed\" 16\n"
	                       "    ElementDisplayNode <p> leaf top=34 height=13 left=0 width=400 margins=4/0\n"
	                       "      TextDisplayNode \"c\" font=\"Tarnwick Test Fixed\" 16\n");
	// Drawn again from the end of the paragraph before it; the last one
	// only moved down.
	EXPECT_EQ(director->RefreshedFrom(), 13);
	// A move holds where drawing starts, the old y of what lies below the change, and its new y:
	// paragraph c went from 17 to 34.
	EXPECT_EQ(director->MovesReported(), (std::vector<RenderDirector::Move>{{13, 17, 34}}));
}

TEST_F(DisplayTest, ChangesReportWhatOnlyMovedBelowThem)
{
	using Move = RenderDirector::Move;
	struct Case {
		const char* name;
		const char* xml;
		std::function<void(Element* doc)> change;
		std::vector<Move> moves;
	};
	auto textOf = [](Node* node) { return static_cast<Text*>(node->FirstChild()); };
	// A 40px line holds five characters. "a cccc" needs six and wraps, so what began at 13 begins
	// at 26; "aa" stays on one line, and a move from 13 to 13 is still reported. In the third case
	// three full lines end at 39 and " gg" adds a fourth, to 52, with drawing from 13, the second
	// line. Removing b brings c from 34 back to 17. Removing the last paragraph moves the
	// document's end from 30 to 13.
	std::vector<Case> cases = {
		{"a paragraph that grows a line",
	     "<doc><p>a</p><p>bb</p></doc>",
	     [&](Element* doc) { textOf(doc->FirstChild())->AppendData(" cccc"); },
	     {{0, 13, 26}}},
		{"a paragraph that keeps its lines",
	     "<doc><p>a</p><p>bb</p></doc>",
	     [&](Element* doc) { textOf(doc->FirstChild())->AppendData("a"); },
	     {{0, 13, 13}}},
		{"a change on a paragraph's third line keeps its first",
	     "<doc><p>aa bb cc dd ee ff</p><p>c</p></doc>",
	     [&](Element* doc) { textOf(doc->FirstChild())->AppendData(" gg"); },
	     {{13, 39, 52}}},
		{"a paragraph removed",
	     "<doc><p>a</p><p>b</p><p>c</p></doc>",
	     [&](Element* doc) { delete doc->RemoveChild(doc->FirstChild()->NextSibling()); },
	     {{13, 34, 17}}},
		{"the last paragraph removed",
	     "<doc><p>a</p><p>b</p></doc>",
	     [&](Element* doc) { delete doc->RemoveChild(doc->LastChild()); },
	     {{13, 30, 13}}},
	};
	for (const Case& c : cases) {
		Show(c.xml, styles, 40);
		c.change(Doc()->DocumentElement());
		EXPECT_EQ(director->MovesReported(), c.moves) << c.name;
	}
}

TEST_F(DisplayTest, TextChangesRelayTheLeafBlock)
{
	Show("<doc><p>a</p><p>bb</p></doc>", styles, 40);
	Text* text = static_cast<Text*>(Doc()->DocumentElement()->LastChild()->FirstChild());
	// "bb cccc" is seven characters, too wide for 40px, so the second paragraph wraps. Its top, 13
	// + 4 = 17, is where drawing starts.
	text->AppendData(" cccc");
	EXPECT_TRUE(MatchesExpectedFile(Dump(), "display/expected/TextChangesRelayTheLeafBlock.txt"));
	EXPECT_EQ(director->RefreshedFrom(), 17);
}

TEST_F(DisplayTest, RemovingTheLastChildShowsThePlaceholder)
{
	Show("<doc><p>a<em>b</em></p></doc>", styles);
	Element* p = static_cast<Element*>(Doc()->DocumentElement()->FirstChild());
	// The last child goes first; the paragraph is empty, and shows its placeholder, only after the
	// second removal.
	delete p->RemoveChild(p->LastChild());
	delete p->RemoveChild(p->FirstChild());
	EXPECT_EQ(Dump(), "DocumentDisplayNode block top=0 height=13 left=0 width=400 margins=4/0\n"
	                  "  ElementDisplayNode <doc> block top=0 height=13 left=0 width=400 margins=4/0\n"
	                  "    ElementDisplayNode <p> leaf top=0 height=13 left=0 width=400 margins=4/0\n"
	                  "      PlaceholderTextDisplayNode \"Text\" font=\"Tarnwick Test Fixed\" 16\n"
	                  "        Word \"Text\" x=0 y=0 line=0 w=32\n");
	// Filling it again drops the placeholder; emptying it shows the same one.
	DisplayNode* placeholder = Root()->FirstChild()->FirstChild()->FirstChild();
	Text* text = Document::CreateTextNode("x");
	p->AppendChild(text);
	EXPECT_EQ(dynamic_cast<TextDisplayNode*>(Root()->FirstChild()->FirstChild()->FirstChild())->GetText(), text);
	delete p->RemoveChild(text);
	EXPECT_EQ(Root()->FirstChild()->FirstChild()->FirstChild(), placeholder);
}

TEST_F(DisplayTest, NewFirstChildChangesTheMarginsOfItsAncestors)
{
	Show("<doc><p>a</p></doc>", styles + std::string("<element name='h' display='block' margin-top='9px'/>"));
	EXPECT_EQ(Root()->TopMargin(), 4);
	Element* doc = Doc()->DocumentElement();
	// The new h is empty, yet its 9px top margin replaces the paragraph's 4px for doc and, through
	// it, for the root.
	doc->InsertBefore(Document::CreateElement("h"), doc->FirstChild());
	EXPECT_EQ(Root()->FirstChild()->AsBlockableDisplayNode()->TopMargin(), 9);
	EXPECT_EQ(Root()->TopMargin(), 9);
}

// A block whose only block child goes inline becomes a leaf, and shows the
// white space around that child: its margins no longer come from the child,
// and the ancestors' margins, which collapse through it, change with them.
TEST_F(DisplayTest, ABlockBecomingALeafPassesItsMarginsUp)
{
	const std::string more = styles + std::string("<element name='box' display='block'/>"
	                                              "<element name='h' display='block' margin-top='9px'/>");
	Show("<doc><box>\n<h>a</h>\n</box><p>b</p></doc>", more);
	EXPECT_EQ(Root()->TopMargin(), 9);
	Element* box = static_cast<Element*>(Doc()->DocumentElement()->FirstChild());
	Element* em = Document::CreateElement("em");
	em->AppendChild(Document::CreateTextNode("a"));
	// The first child of box is the newline's text node, so the h is its next sibling.
	// ReplaceChild returns the h, which the test must delete.
	delete box->ReplaceChild(em, box->FirstChild()->NextSibling());
	// Neither box nor doc has a margin of its own, and the 4px of the second paragraph lies below
	// box, so nothing is left to pass up.
	EXPECT_EQ(Root()->TopMargin(), 0);
	EXPECT_EQ(Dump(), TreeChecks::FreshDump(Doc(), stylesheet.get(), 400));
}

TEST_F(DisplayTest, ReplacingTheRootElementRebuildsTheTree)
{
	Show("<doc><p>a</p></doc>", styles);
	Element* other = Document::CreateElement("p");
	other->AppendChild(Document::CreateTextNode("new"));
	delete Doc()->ReplaceChild(other, Doc()->DocumentElement());
	EXPECT_EQ(Dump(false), "DocumentDisplayNode block top=0 height=13 left=0 width=400 margins=4/0\n"
	                       "  ElementDisplayNode <p> leaf top=0 height=13 left=0 width=400 margins=4/0\n"
	                       "    TextDisplayNode \"new\" font=\"Tarnwick Test Fixed\" 16\n");
}

TEST_F(DisplayTest, ReplacingAnInnerChildReloadsOnlyItsParent)
{
	Show("<doc><p>a</p><p><em>b</em></p></doc>", styles);
	DisplayNode* first = Root()->FirstChild()->FirstChild();
	Element* p = static_cast<Element*>(Doc()->DocumentElement()->LastChild());
	delete p->ReplaceChild(Document::CreateTextNode("c"), p->FirstChild());
	// The same pointer shows that the first paragraph's display was not rebuilt.
	EXPECT_EQ(Root()->FirstChild()->FirstChild(), first);
	EXPECT_EQ(Dump(false), "DocumentDisplayNode block top=0 height=30 left=0 width=400 margins=4/0\n"
	                       "  ElementDisplayNode <doc> block top=0 height=30 left=0 width=400 margins=4/0\n"
	                       "    ElementDisplayNode <p> leaf top=0 height=13 left=0 width=400 margins=4/0\n"
	                       "      TextDisplayNode \"a\" font=\"Tarnwick Test Fixed\" 16\n"
	                       "    ElementDisplayNode <p> leaf top=17 height=13 left=0 width=400 margins=4/0\n"
	                       "      TextDisplayNode \"c\" font=\"Tarnwick Test Fixed\" 16\n");
}

TEST_F(DisplayTest, ChangesWhileDetachedOnlyMarkTheNode)
{
	Show("<doc><p>a</p></doc>", styles);
	Element* p = static_cast<Element*>(Doc()->DocumentElement()->FirstChild());
	// Taken out of the document, its display is detached from the tree.
	Doc()->DocumentElement()->RemoveChild(p);
	// RemoveChild leaves p to the test, and its display is still found for it although it has no
	// parent.
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(p, false));
	ASSERT_NE(display, nullptr);
	EXPECT_EQ(display->Parent(), nullptr);
	p->AppendChild(Document::CreateTextNode("b"));
	EXPECT_TRUE(display->NeedsLoad());
	// From here both p and display are gone and must not be used.
	delete p;
	// The display died with its element.
	EXPECT_EQ(Root()->FirstChild()->FirstChild()->GetDisplayType(), DisplayType::Inline);
}

TEST_F(DisplayTest, DisplaysDieWithTheirDocument)
{
	Show("<doc><p>a<em>b</em></p><p/></doc>", styles);
	// The document goes first: every display of its nodes leaves the tree.
	source.reset();
	// The director and its root node outlive the source, so the root can be asked for its
	// children: none are left.
	EXPECT_EQ(Root()->FirstChild(), nullptr);
}

TEST_F(DisplayTest, BlocksBelowAChangeMove)
{
	Show("<doc><p>a</p><p>b</p><p>c</p></doc>", styles, 40);
	auto* third = Root()->FirstChild()->LastChild()->AsBlockableDisplayNode();
	EXPECT_EQ(third->Top(), 34);
	// The first paragraph grows a line, then a margin: the third follows.
	static_cast<Text*>(Doc()->DocumentElement()->FirstChild()->FirstChild())->AppendData(" bbbb");
	// "a bbbb" is 48px wide and wraps at 40, adding 13 to 34.
	EXPECT_EQ(third->Top(), 47);
	Element* second = static_cast<Element*>(Doc()->DocumentElement()->FirstChild()->NextSibling());
	delete Doc()->DocumentElement()->RemoveChild(second);
	// The second paragraph took 13 plus a 4px margin: 47 - 17 = 30. The same third pointer serves
	// throughout, as the block is moved and not rebuilt.
	EXPECT_EQ(third->Top(), 30);
}
