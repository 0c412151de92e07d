/*
 * Checks the display tree that documents and stylesheets give: which nodes become blocks, leaf
 * blocks or inline, what placeholders and templates add, how style values are evaluated, and how
 * fonts are shared. Most tests call Show with a document and its rules and then compare a dump or
 * walk down from Root(), whose first child shows the document element; Show has to come first, as
 * it builds what the others read. The fixed test font is 8 pixels wide and 13 high a line, so the
 * expected numbers can be worked out by hand. Two tests go without Show: one parses lengths alone,
 * the other expects building the page to fail.
 */
#include "DisplayFixture.h"
#include "app/Font.h"
#include "display/ElementDisplayNode.h"
#include "display/GeneratedLeafBlock.h"
#include "display/PixelLength.h"
#include "display/PlaceholderTextDisplayNode.h"
#include "dom/Comment.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"
#include "foundation/InternalException.h"
#include "tests/support/ExpectedFile.h"

namespace {

// Rules shared by the tests, which append their own to them as text. None sets a margin, so
// heights are plain multiples of the 13 pixel line. Of the blocks, p alone names a placeholder
// text; h has none, and a test relies on that difference.
const char* blocks = "<element name='doc' display='block'/>"
					 "<element name='p' display='block' placeholder-text='Text'/>"
					 "<element name='sec' display='block'/>"
					 "<element name='h' display='block'/>"
					 "<element name='em' display='inline' font-style='italic'/>"
					 "<element name='hidden' display='none'/>";

}  // namespace

TEST_F(DisplayTest, ParagraphWithInlineElementIsLeafBlock)
{
	Show("<doc><p>Hi <em>you</em></p></doc>", blocks);
	// A block holding just text and inline elements is a leaf, which lays out lines. Its inline
	// children have no box of their own in the dump, so the single line's 13 pixels appear on the
	// blocks alone.
	EXPECT_EQ(Dump(false), "DocumentDisplayNode block top=0 height=13 left=0 width=400 margins=0/0\n"
	                       "  ElementDisplayNode <doc> block top=0 height=13 left=0 width=400 margins=0/0\n"
	                       "    ElementDisplayNode <p> leaf top=0 height=13 left=0 width=400 margins=0/0\n"
	                       "      TextDisplayNode \"Hi \" font=\"Tarnwick Test Fixed\" 16\n"
	                       "      ElementDisplayNode <em> inline\n"
	                       "        TextDisplayNode \"you\" font=\"Tarnwick Test Fixed\" 16 italic\n");
}

TEST_F(DisplayTest, LooseTextBetweenBlocksIsWrappedAndWhitespaceDropped)
{
	Show("<doc><sec>\n  <h>Head</h>\n  loose <em>text</em>\n  <p>Para</p>\n</sec></doc>", blocks);
	EXPECT_TRUE(
		MatchesExpectedFile(Dump(false), "display/expected/LooseTextBetweenBlocksIsWrappedAndWhitespaceDropped.txt"));
	// The generated block reports the DOM nodes it covers.
	auto* sec = Root()->FirstChild()->FirstChild();
	// The whitespace before the heading makes no node, so the heading is the first child and the
	// generated block comes right after it.
	auto* generated = dynamic_cast<GeneratedLeafBlock*>(sec->FirstChild()->NextSibling());
	ASSERT_NE(generated, nullptr);
	// The DOM text keeps its line break and spaces. The covered range ends at the emphasis,
	// leaving out the whitespace between it and the paragraph.
	EXPECT_EQ(generated->FirstNode()->NodeValue(), "\n  loose ");
	EXPECT_EQ(generated->LastNode()->NodeName(), "em");
}

TEST_F(DisplayTest, InlineElementHoldingABlockBecomesABlock)
{
	Show("<doc><em>a<p>b</p></em></doc>", blocks);
	// The emphasis is declared inline but holds a paragraph, so it is laid out as a block. Its
	// loose "a" then needs a generated leaf block beside the paragraph: two lines, 2 * 13 = 26
	// pixels. The paragraph still inherits the italic.
	EXPECT_EQ(Dump(false), "DocumentDisplayNode block top=0 height=26 left=0 width=400 margins=0/0\n"
	                       "  ElementDisplayNode <doc> block top=0 height=26 left=0 width=400 margins=0/0\n"
	                       "    ElementDisplayNode <em> block top=0 height=26 left=0 width=400 margins=0/0\n"
	                       "      GeneratedLeafBlock leaf top=0 height=13 left=0 width=400 margins=0/0\n"
	                       "        TextDisplayNode \"a\" font=\"Tarnwick Test Fixed\" 16 italic\n"
	                       "      ElementDisplayNode <p> leaf top=13 height=13 left=0 width=400 margins=0/0\n"
	                       "        TextDisplayNode \"b\" font=\"Tarnwick Test Fixed\" 16 italic\n");
}

TEST_F(DisplayTest, EmptyOrHiddenContentShowsOnePlaceholder)
{
	// A comment and an element with display none count as no content, so the second case ends like
	// the first. The heading has no placeholder text of its own and gets an empty one.
	struct Case {
		const char* xml;
		const char* placeholder;
	} cases[] = {
		{"<doc><p/></doc>", "Text"},
		{"<doc><p><!-- note --><hidden>x</hidden></p></doc>", "Text"},
		{"<doc><h/></doc>", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.xml);
		Show(c.xml, blocks);
		DisplayNode* element = Root()->FirstChild()->FirstChild();
		ASSERT_NE(element->FirstChild(), nullptr);
		// The same node first and last means there is exactly one child.
		EXPECT_EQ(element->FirstChild(), element->LastChild());
		auto* placeholder = dynamic_cast<PlaceholderTextDisplayNode*>(element->FirstChild());
		ASSERT_NE(placeholder, nullptr);
		EXPECT_EQ(placeholder->GetText()->Data(), c.placeholder);
		// Even an empty placeholder gives its block one line.
		EXPECT_EQ(element->AsBlockableDisplayNode()->Height(), 13);
	}
}

TEST_F(DisplayTest, PlaceholderTakesItsOwnStyle)
{
	// The rule named #placeholder-text styles the placeholder and not the paragraph around it. The
	// dump shows the italic but no colour, so the italic is what this checks.
	Show("<doc><p/></doc>",
	     std::string(blocks) + "<element name='#placeholder-text' font-style='italic' color='gray'/>");
	EXPECT_EQ(Dump(), "DocumentDisplayNode block top=0 height=13 left=0 width=400 margins=0/0\n"
	                  "  ElementDisplayNode <doc> block top=0 height=13 left=0 width=400 margins=0/0\n"
	                  "    ElementDisplayNode <p> leaf top=0 height=13 left=0 width=400 margins=0/0\n"
	                  "      PlaceholderTextDisplayNode \"Text\" font=\"Tarnwick Test Fixed\" 16 italic\n"
	                  "        Word \"Text\" x=0 y=0 line=0 w=32\n");
}

TEST_F(DisplayTest, ContentsTemplateSurroundsTheContents)
{
	// The item's own content goes where all-contents stands, with the bold star before it and
	// "(end)" after it. One item has text and the other is empty, so the template is seen around
	// both.
	Show("<doc><item>milk</item><item/></doc>",
	     std::string(blocks) + "<element name='item' display='block' placeholder-text='empty'><display-contents>"
	                           "<display-element display='inline' font-weight='bold'>* </display-element>"
	                           "<all-contents/><!-- ignored --><ignored>x</ignored>"
	                           " (end)</display-contents></element>");
	EXPECT_TRUE(MatchesExpectedFile(Dump(false), "display/expected/ContentsTemplateSurroundsTheContents.txt"));
	// Template texts belong to the stylesheet and are not watched.
	Element* entry = static_cast<Element*>(styleSource->GetDocument()->DocumentElement()->LastChild());
	// Down from the item's rule through display-contents and display-element to the text "* ".
	Node* label = entry->FirstChild()->FirstChild()->FirstChild();
	EXPECT_EQ(label->GetChangeClient(), nullptr);
}

TEST_F(DisplayTest, ContentsShownTwiceShowEachNodeOnce)
{
	// The template asks for the contents twice, but "milk" must get one display node: a second one
	// would make the first and last child differ.
	Show("<doc><item>milk</item></doc>", std::string(blocks) +
	                                         "<element name='item' display='block'><display-contents>"
	                                         "<all-contents/><all-contents/></display-contents></element>");
	DisplayNode* item = Root()->FirstChild()->FirstChild();
	EXPECT_EQ(item->FirstChild(), item->LastChild());
}

TEST_F(DisplayTest, ElementValuesAreEvaluatedAgainstTheElement)
{
	// attr(size) reads the attribute and gives 20px. The missing attribute counts as false, so
	// if() takes its last value and the margin is 7.
	Show("<doc><p size='20px'>x</p></doc>", "<element name='doc' display='block'/>"
	                                        "<element name='p' display='block' font-size='attr(size)' "
	                                        "margin-top='if(attr(missing), 5px, 7px)'/>");
	auto* p = dynamic_cast<ElementDisplayNode*>(Root()->FirstChild()->FirstChild());
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->CurFont()->Size(), 20);
	EXPECT_EQ(p->TopMargin(), 7);
	EXPECT_EQ(p->GetScriptProperty("tag-name"), "p");
	EXPECT_EQ(p->GetScriptProperty("contents"), "x");
	EXPECT_EQ(p->GetScriptProperty("director"), director->AsString());
}

TEST_F(DisplayTest, PlainValuesAreToldApartFromThoseTheElementAnswers)
{
	// The marker has spaces around its name on purpose: it must still be evaluated, and gives "p"
	// without them.
	Show("<doc><p size='20px'>x</p></doc>", "<element name='doc' display='block'/>"
	                                        "<element name='p' display='block' marker=' tag-name ' value='index.'/>");
	auto* p = dynamic_cast<ElementDisplayNode*>(Root()->FirstChild()->FirstChild());
	ASSERT_NE(p, nullptr);
	// A name the element answers counts when it stands whole, alone or beside a dot: "tag-name"
	// and "1.tag-name" need evaluating, while "tag-names" is plain text. Dots within numbers are
	// plain, but a space next to a dot is not, although the spaces in a font's name are.
	struct Case {
		const char* value;
		bool plain;
	} cases[] = {
		{"12pt", true},
		{"1.5em", true},
		{"DejaVu Sans Mono", true},
		{".5em", true},
		{"12.", true},
		{"a..b", true},
		{"tag-name", false},
		{"1.tag-name", false},
		{"index.", false},
		{"parent.tag-name", false},
		{"contents", false},
		{"director", false},
		{"attr(size)", false},
		{"1 .5em", false},
		{"1. 5em", false},
		{"tag-names", true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.value);
		EXPECT_EQ(ElementDisplayNode::IsPlainValue(c.value), c.plain);
		// What a plain value stands for is what evaluating it gives.
		if (c.plain) {
			// Checked in one direction: a value called plain must evaluate to itself, whereas one
			// called not plain merely has to be evaluated.
			EXPECT_EQ(p->Eval(c.value), c.value);
		}
	}
	// Values naming what the element answers are still evaluated.
	EXPECT_EQ(p->GetProperty("marker"), "p");
	// The index is the element's place, 1, and the dot after it is kept as text.
	EXPECT_EQ(p->GetProperty("value"), "1.");
	// A property that no rule sets reads as an empty string.
	EXPECT_EQ(p->GetProperty("font-size"), "");
}

TEST_F(DisplayTest, TextsAndElementsOfOneFontShareIt)
{
	Show("<doc><p>one <em>two</em></p><p>three</p></doc>", blocks);
	DisplayNode* first = Root()->FirstChild()->FirstChild();
	DisplayNode* second = first->NextSibling();
	DisplayNode* em = first->LastChild();
	// The checks compare pointers and not just sizes or styles: nodes of equal style hold the very
	// same Font, across paragraphs too.
	Font* font = first->CurFont();
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(first->FirstChild()->CurFont(), font);
	EXPECT_EQ(second->CurFont(), font);
	EXPECT_EQ(second->FirstChild()->CurFont(), font);
	// Another style is another font, shared by the text in it.
	ASSERT_NE(em->CurFont(), font);
	EXPECT_EQ(em->CurFont()->Style(), Font::Italic);
	EXPECT_EQ(em->FirstChild()->CurFont(), em->CurFont());
	// What a caller is given to own is its own copy.
	std::unique_ptr<Font> owned(first->GetFont());
	// The caller deletes what GetFont returns; were it the shared font, the nodes would be left
	// with a dangling pointer.
	EXPECT_NE(owned.get(), font);
	EXPECT_EQ(owned->Size(), font->Size());
}

TEST(PixelLength, ReadsUnitsAsTheStylesheetsWriteThem)
{
	// A point is one pixel and an inch 72, so 2.54cm is 72 and 2pc is 24. Values longer than one
	// character are read as if their last two were the unit: "12" leaves no number and gives 0,
	// "120" leaves 1. An unit not known, such as ex, counts as pixels.
	struct Case {
		const char* value;
		int pixels;
	} cases[] = {
		{"12px", 12},   {"12pt", 12}, {"1in", 72}, {"-0.5in", -36}, {"2.54cm", 72},
		{"25.4mm", 72}, {"2pc", 24},  {"3", 3},    {"12", 0},       {"120", 1},
		{"1.5em", 24},  {"2sp", 8},   {"7ex", 7},  {"1-2px", -12},  {"1.-5px", 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.value);
		// No font is needed: em and sp fall back to a 16 px root font.
		EXPECT_EQ(PixelLength::Parse(c.value, [] { return (Font*) nullptr; }), c.pixels);
	}
}

TEST_F(DisplayTest, FontSizeInEmIsRelativeToTheParentFont)
{
	// The paragraph's font is 1.5 * 20 = 30, from its parent's. Its margin of 1em is then 30 and
	// not 20, and the emphasis gets 0.5 * 30 = 15.
	Show("<doc><p>x<em>y</em></p></doc>", "<element name='doc' display='block' font-size='20px'/>"
	                                      "<element name='p' display='block' font-size='1.5em' margin-left='1em'/>"
	                                      "<element name='em' display='inline' font-size='0.5em'/>");
	auto* p = dynamic_cast<ElementDisplayNode*>(Root()->FirstChild()->FirstChild());
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(p->CurFont()->Size(), 30);
	// Other lengths in em use the node's own font.
	EXPECT_EQ(p->LeftSpace(), 30);
	EXPECT_EQ(p->LastChild()->CurFont()->Size(), 15);
}

TEST_F(DisplayTest, APassFindsItsTreesStylesheetOnceAndAPauseLooksAgain)
{
	Show("<doc><p>x</p></doc>", blocks);
	std::unique_ptr<Element> loose(Document::CreateElement("p"));
	{
		// This node has no parent and so no director. Reading a property of it must throw, unless
		// a running pass lends it another tree's stylesheet.
		ElementDisplayNode detached(loose.get());
		DisplayNode::TreePass pass(Root());
		EXPECT_EQ(Root()->FirstChild()->FirstChild()->GetProperty("placeholder-text"), "Text");
		{
			// What an expression reaches is looked up through its own tree:
			// a node of none has no stylesheet.
			DisplayNode::PassPause pause;
			EXPECT_THROW(detached.GetProperty("display"), InternalException);
		}
		// The pause ended with its block, and the pass goes on answering for its tree.
		EXPECT_EQ(Root()->FirstChild()->FirstChild()->GetProperty("display"), "block");
	}
	// A pass that finds no director starts none.
	ElementDisplayNode detached(loose.get());
	// Nothing is found from this node, so the lookup below fails just as it would without a pass.
	DisplayNode::TreePass none(&detached);
	EXPECT_THROW(detached.GetProperty("display"), InternalException);
}

TEST_F(DisplayTest, MissingFontFamilyIsAnInternalError)
{
	// The stylesheet and source are set by hand because the director's constructor itself must
	// throw. No rule here names a font family.
	UseStylesheet("<stylesheet><element name='doc' display='block'/></stylesheet>");
	source = std::make_unique<MemorySource>("<doc>x</doc>");
	try {
		RenderDirector failing(source.get(), 400, stylesheet.get());
		FAIL() << "no error";
	}
	catch (const InternalException& e) {
		EXPECT_EQ(e.Description(), "Couldn't find font-family.");
	}
}

TEST_F(DisplayTest, TemplateValuesNumberListItems)
{
	// Items of an ol show their index and a dot, those of another list a star. The second item
	// must give "2.", which shows that the index is worked out for each item.
	Show("<doc><ol><li>a</li><li>b</li></ol><ul><li>c</li></ul></doc>",
	     std::string(blocks) + "<element name='ol' display='block'/><element name='ul' display='block'/>"
	                           "<element name='li' display='block'><display-contents>"
	                           "<display-value value='if(same(parent.tag-name, ol), index., *)'/> <all-contents/>"
	                           "</display-contents></element>");
	std::string dump = Dump(false);
	EXPECT_NE(dump.find("DisplayValueNode \"1.\""), std::string::npos) << dump;
	EXPECT_NE(dump.find("DisplayValueNode \"2.\""), std::string::npos) << dump;
	EXPECT_NE(dump.find("DisplayValueNode \"*\""), std::string::npos) << dump;
}

TEST_F(DisplayTest, KnownEntityReferencesShowTheirCharacterAndSaveAsWritten)
{
	// A converted page keeps &nbsp; as a reference: it must keep the words
	// apart on screen (and together on a line) and be saved as it was.
	const std::string xml = "<doc><p>a&nbsp;b&copy; c&unknown;d</p></doc>";
	Show(xml, blocks, 400);
	std::string dump = Dump();
	EXPECT_NE(dump.find("Word \"a\" x=0 y=0"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"\u00A0\" x=8 y=0"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"b\" x=16 y=0"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"\u00A9\" x=24 y=0"), std::string::npos) << dump;
	// An unknown name still shows nothing: c and d touch.
	EXPECT_NE(dump.find("Word \"c\" x=40 y=0"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"d\" x=48 y=0"), std::string::npos) << dump;
	// The document is written out again from the DOM, so showing a reference's character must not
	// replace the reference there.
	XMLStringWriter writer(Doc());
	writer.Write();
	EXPECT_EQ(std::string(writer.GetString().c_str()), xml);
}

TEST_F(DisplayTest, NonBreakingSpaceKeepsItsWordsOnOneLine)
{
	// After eight letters and a space, "ab" alone would end at 11 * 8 = 88 and fit in 100. Joined
	// to "cd" it would end at 112, so both words move to the second line, where "cd" starts at 3 *
	// 8 = 24.
	Show("<doc><p>xxxxxxxx ab&nbsp;cd</p></doc>", blocks, 100);
	std::string dump = Dump();
	EXPECT_NE(dump.find("Word \"ab\" x=0 y=13 line=1"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"cd\" x=24 y=13 line=1"), std::string::npos) << dump;
}
