#include "HotspotFixture.h"
#include "display/FindHotspotContext.h"
#include "selection/BlockElementHotspot.h"
#include "selection/InlineElementHotspot.h"
#include "selection/PointSelection.h"
#include "sources/FileText.h"
#include "dom/Text.h"
#include "tests/support/CaretText.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/UserFolders.h"

#include <filesystem>

namespace {

// Links come from an attribute, actions from the stylesheet's expression
// evaluated against the element.
const char* styles = "<element name='doc' display='block'/>"
					 "<element name='p' display='block' margin-bottom='10px'/>"
					 "<element name='a' display='inline' link='attr(href)'/>"
					 "<element name='box' display='block' margin-left='20px' margin-right='20px' margin-top='10px' "
					 "link='attr(href)'/>"
					 "<element name='btn' display='inline' action='if(attr(cmd), Undo(), )'/>"
					 "<element name='both' display='inline' action='Redo()' link='attr(href)'/>"
					 "<element name='fixed' display='inline' link='http://fixed.example/'/>"
					 "<element name='quoted' display='inline' link='quote(http://quoted.example/)'/>"
					 "<element name='card' display='block' action='attr(run)'/>";

std::string Kind(Hotspot* hotspot)
{
	if (!hotspot)
		return "none";
	if (dynamic_cast<BlockElementHotspot*>(hotspot))
		return "block " + RectText(hotspot->Bounds());
	if (dynamic_cast<InlineElementHotspot*>(hotspot))
		return "inline " + RectText(hotspot->Bounds());
	return "other";
}

}  // namespace

class HotspotTest : public HotspotFixture {
protected:
	std::unique_ptr<Hotspot> At(int x, int y)
	{
		FindHotspotContext context(director.get(), x, y);
		return std::unique_ptr<Hotspot>(Root()->BlockFindHotspot(&context));
	}

	std::unique_ptr<Hotspot> Of(const char* tagName)
	{
		ElementDisplayNode* node = Node(tagName);
		return std::unique_ptr<Hotspot>(node ? node->GetHotspot(director.get()) : nullptr);
	}
};

TEST_F(HotspotTest, LinkAndActionElementsAreHotspotsOnlyWithSomethingToDo)
{
	struct Case {
		const char* xml;
		const char* tag;
		const char* kind;  // without bounds
	} cases[] = {
		{"<doc><p><a href='http://example.org/'>x</a></p></doc>", "a", "inline"},
		{"<doc><p><a>x</a></p></doc>", "a", "none"},
		{"<doc><p><a href=''>x</a></p></doc>", "a", "none"},
		// Nothing shown to click: an empty link, or one of blanks.
		{"<doc><p>x<a href='http://example.org/'></a></p></doc>", "a", "none"},
		{"<doc><p>x<a href='http://example.org/'> </a>y</p></doc>", "a", "none"},
		{"<doc><box href='http://example.org/'>x</box></doc>", "box", "block"},
		{"<doc><box>x</box></doc>", "box", "none"},
		// The action's expression decides.
		{"<doc><p><btn>x</btn></p></doc>", "btn", "none"},
		{"<doc><p><btn cmd='1'>x</btn></p></doc>", "btn", "inline"},
		{"<doc><card>x</card></doc>", "card", "none"},
		{"<doc><card run=''>x</card></doc>", "card", "none"},
		{"<doc><card run='Save()'>x</card></doc>", "card", "block"},
		// A link that is not an attribute is a hotspot as it stands.
		{"<doc><p><fixed>x</fixed></p></doc>", "fixed", "inline"},
		// Neither: paragraphs are not hotspots.
		{"<doc><p>x</p></doc>", "p", "none"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.xml);
		Show(c.xml, styles, 200);
		std::string kind = Kind(Of(c.tag).get());
		EXPECT_EQ(kind.substr(0, kind.find(' ')), c.kind);
	}
}

TEST_F(HotspotTest, TheSearchFindsInlineLinksByTheirGlyphsAndBlocksByTheirRows)
{
	// "plain the link end" on one line (8 px a character); the box below
	// starts 10 px lower (13 to 23), is 160 wide from 20, and holds "short".
	Show("<doc><p>plain <a href='http://example.org/'>the link</a> end</p>"
	     "<box href='http://box.example/'>short</box><p>after</p></doc>",
	     styles, 200);
	struct Case {
		int x, y;
		const char* found;
	} cases[] = {
		{84, 5, "inline 44,-2,116,16"},   // on "link"
		{50, 12, "inline 44,-2,116,16"},  // on "the", low in the line
		{20, 5, "none"},                  // "plain"
		{130, 5, "none"},                 // "end", after the link on its line
		{190, 5, "none"},                 // beside the line
		{100, 18, "none"},                // the gap above the box
		{25, 28, "block 14,21,186,38"},   // on "short"
		{175, 30, "block 14,21,186,38"},  // far right of the short text
		{5, 23, "block 14,21,186,38"},    // in the margin beside the box, at its top
		{100, 36, "block 14,21,186,38"},  // its last row
		{20, 40, "none"},                 // "after"
		{20, 90, "none"},                 // below the document
		{20, -3, "none"},                 // above it
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
		EXPECT_EQ(Kind(At(c.x, c.y).get()), c.found);
	}
}

TEST_F(HotspotTest, ALinkOverSeveralLinesIsFoundOnEachAndOutlinedAcrossTheBlock)
{
	// "go" then the link "aaaa bbbb cccc" at 80 wide: "go aaaa" on line 0,
	// "bbbb cccc" on line 1.
	Show("<doc><p>go <a href='http://example.org/'>aaaa bbbb cccc</a></p></doc>", styles, 80);
	EXPECT_EQ(Kind(At(8, 5).get()), "none");                  // "go"
	EXPECT_EQ(Kind(At(30, 18).get()), "inline -4,-2,84,29");  // "bbbb" on line 1
	EXPECT_EQ(Kind(At(75, 5).get()), "inline -4,-2,84,29");   // beside line 0, after the link's start
	std::unique_ptr<Hotspot> link = At(30, 18);
	ASSERT_TRUE(link);
	EXPECT_TRUE(link->ContainsPoint(BPoint(5, 20)));
	EXPECT_FALSE(link->ContainsPoint(BPoint(10, 5)));  // "go", before the link on its first line
}

TEST_F(HotspotTest, ABlockHotspotIsOutlinedOverItsFullWidth)
{
	Show("<doc><p>x</p><box href='http://box.example/'>short</box></doc>", styles, 200);
	std::unique_ptr<Hotspot> box = At(25, 28);
	ASSERT_TRUE(box);
	EXPECT_TRUE(box->ContainsPoint(BPoint(185, 37)));
	EXPECT_FALSE(box->ContainsPoint(BPoint(187, 30)));
	std::vector<std::string> strokes = Strokes([&](View* view) { box->Draw(view, BPoint(40, 32)); });
	// The rounded box two pixels inside the bounds, moved by the origin.
	ASSERT_EQ(strokes.size(), 1u);
	EXPECT_EQ(strokes[0], "pen=3 mode=10 color=255,130,0,128: M56,63 V64,55 L216,55 H224,63 L224,60 V216,68 "
	                      "L64,68 H56,60 Z");
}

TEST_F(HotspotTest, AnInlineHotspotIsOutlinedLikeASelectedRangeInOrange)
{
	Show("<doc><p>plain <a href='http://example.org/'>the link</a></p></doc>", styles, 200);
	std::unique_ptr<Hotspot> link = At(84, 5);
	ASSERT_TRUE(link);
	std::vector<std::string> strokes = Strokes([&](View* view) { link->Draw(view, BPoint(0, 0)); });
	ASSERT_EQ(strokes.size(), 1u);
	// From "the" (48) to "link" (80 + 32), corners of 9 (the) and 5 high.
	EXPECT_EQ(strokes[0], "pen=3 mode=10 color=255,130,0,128: M46,5 V55,0 L105,0 H114,5 L114,9 V105,14 L55,14 "
	                      "H46,9 L46,5 Z");
}

TEST_F(HotspotTest, AClickOpensTheLinkOrRunsTheActionAndTheActionWins)
{
	struct Case {
		const char* xml;
		const char* tag;
		const char* opened;  // empty: none
		const char* action;  // empty: none
	} cases[] = {
		{"<doc><p><a href='http://example.org/a?b'>x</a></p></doc>", "a", "http://example.org/a?b", ""},
		{"<doc><p><a href='URL:https://example.org/'>x</a></p></doc>", "a", "https://example.org/", ""},
		{"<doc><p><btn cmd='1'>x</btn></p></doc>", "btn", "", "Undo()"},
		{"<doc><p><both href='http://example.org/'>x</both></p></doc>", "both", "", "Redo()"},
		{"<doc><p><fixed>x</fixed></p></doc>", "fixed", "http://fixed.example/", ""},
		// The action is the element's attribute, evaluated as a value only.
		{"<doc><card run='Save()'>x</card></doc>", "card", "", "Save()"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.xml);
		Show(c.xml, styles, 200);
		size_t openedBefore = platform.OpenedURIs().size();
		std::unique_ptr<Hotspot> hotspot = Of(c.tag);
		ASSERT_TRUE(hotspot);
		hotspot->Clicked(director.get());
		std::vector<std::string> opened = platform.OpenedURIs();
		opened.erase(opened.begin(), opened.begin() + (long) openedBefore);
		EXPECT_EQ(opened, *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
		EXPECT_EQ(director->actions, *c.action ? std::vector<std::string>{c.action} : std::vector<std::string>{});
	}
	EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(HotspotTest, ALinkIsNeverEvaluatedAndOnlySafeKindsOpen)
{
	struct Case {
		const char* xml;
		const char* tag;
	} cases[] = {
		// Evaluated, this would be a web link; as written it is no link at all.
		{"<doc><p><quoted>x</quoted></p></doc>", "quoted"},
		{"<doc><p><a href='file:///bin/sh'>x</a></p></doc>", "a"},
		{"<doc><p><a href='director.doc-source.Trash()'>x</a></p></doc>", "a"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.xml);
		Show(c.xml, styles, 200);
		size_t alertsBefore = alerts.alerts.size();
		std::unique_ptr<Hotspot> hotspot = Of(c.tag);
		ASSERT_TRUE(hotspot);
		hotspot->Clicked(director.get());
		EXPECT_TRUE(platform.OpenedURIs().empty());
		EXPECT_TRUE(director->actions.empty());
		EXPECT_EQ(alerts.alerts.size(), alertsBefore + 1);
	}
}

TEST_F(HotspotTest, AnElementWhoseActionComesOutEmptyDoesNothingWhenClicked)
{
	// Made a hotspot while its attribute was set, clicked after it went.
	Show("<doc><p><btn cmd='1'>x</btn></p></doc>", styles, 200);
	std::unique_ptr<Hotspot> hotspot = Of("btn");
	ASSERT_TRUE(hotspot);
	Node("btn")->GetElement()->SetAttribute("cmd", "");
	hotspot->Clicked(director.get());
	EXPECT_TRUE(director->actions.empty());
	EXPECT_TRUE(platform.OpenedURIs().empty());
	EXPECT_TRUE(alerts.alerts.empty());
}

// The shipped stylesheets show users' documents: what a click runs must be
// written in the stylesheet, never read from the document.
TEST_F(HotspotTest, NoShippedStylesheetTakesAnActionFromTheDocument)
{
	const char* top = getenv("TARNWICK_SOURCE_DIR");
	ASSERT_TRUE(top) << "run through ctest";
	int actions = 0;
	for (const auto& entry : std::filesystem::directory_iterator(std::string(top) + "/Stylesheets")) {
		SCOPED_TRACE(entry.path().string());
		FileText text(entry.path().c_str());
		std::unique_ptr<Document> sheet(XMLParser(text.Text()).Parse());
		for (::Node* rule = sheet->DocumentElement()->FirstChild(); rule; rule = rule->NextSibling()) {
			if (rule->NodeType() != NodeType::Element)
				continue;
			std::string action = Str(static_cast<Element*>(rule)->GetAttribute("action"));
			if (action.empty())
				continue;
			++actions;
			EXPECT_EQ(action.find("attr("), std::string::npos) << action;
			EXPECT_EQ(action.find("contents"), std::string::npos) << action;
			EXPECT_EQ(action.find("tag-name"), std::string::npos) << action;
		}
	}
	EXPECT_GT(actions, 0);
}

TEST_F(HotspotTest, AUsersIntroDocumentRunsOnlyTheIntroWindowsOwnCommands)
{
	const char* top = getenv("TARNWICK_SOURCE_DIR");
	ASSERT_TRUE(top) << "run through ctest";
	UserFolders folders;
	folders.Set("TARNWICK_APP_DIRECTORY", std::string(top) + "/");
	ShowShipped("<intro><prototype action='director.doc-source.Trash()'><name>Tidy up</name></prototype>"
	            "<new-web-page action='director.doc-source.Trash()'><name>Web page</name></new-web-page></intro>",
	            400);
	EXPECT_EQ(Of("prototype"), nullptr);
	std::unique_ptr<Hotspot> entry = Of("new-web-page");
	ASSERT_NE(entry, nullptr);
	EXPECT_NE(dynamic_cast<BlockElementHotspot*>(entry.get()), nullptr);
	entry->Clicked(director.get());
	EXPECT_EQ(director->actions, std::vector<std::string>{"app.NewDocument(XHTML Document)"});
}

TEST_F(HotspotTest, TheDirectorKeepsTheHotspotUnderThePointerAndAClickOnItRunsIt)
{
	Show("<doc><p>plain <a href='http://example.org/'>the link</a></p>"
	     "<card run='Save()'>run it</card></doc>",
	     styles, 200);
	EXPECT_FALSE(director->UpdateHotspot(BPoint(20, 5)));
	EXPECT_TRUE(director->UpdateHotspot(BPoint(84, 5)));
	Hotspot* link = director->GetHotspot();
	ASSERT_NE(dynamic_cast<InlineElementHotspot*>(link), nullptr);
	// Still over the same link: the same hotspot.
	EXPECT_TRUE(director->UpdateHotspot(BPoint(50, 8)));
	EXPECT_EQ(director->GetHotspot(), link);
	director->MouseDown(60, 8);
	EXPECT_EQ(platform.OpenedURIs(), std::vector<std::string>{"http://example.org/"});

	// The card is the next block, 10 px below the paragraph.
	EXPECT_TRUE(director->UpdateHotspot(BPoint(150, 25)));
	ASSERT_NE(dynamic_cast<BlockElementHotspot*>(director->GetHotspot()), nullptr);
	director->MouseDown(150, 25);
	EXPECT_EQ(director->actions, std::vector<std::string>{"Save()"});
	EXPECT_EQ(platform.OpenedURIs().size(), 1u);
}

// A link to "#name" puts the caret before the first character that its
// target shows, whatever kind of target names the place.
TEST_F(HotspotTest, AFragmentLinkPutsTheCaretAtTheStartOfItsTargetsText)
{
	struct Case {
		const char* target;
		const char* text;   // the text the caret lands in
		const char* caret;  // CaretText of it
	} cases[] = {
		{"<p id='here'>Target words</p>", "Target words", "glyphs 0 [|Target]"},
		// Blanks before the text are not shown: the caret stands after them.
		{"<p id='here'>\n   Indented</p>", "\n   Indented", "glyphs 4 [ |Indented]"},
		{"<p xml:id='here'>By xml:id</p>", "By xml:id", "glyphs 0 [|By]"},
		// An empty anchor: the text after it.
		{"<p><a name='here'/>After the anchor</p>", "After the anchor", "glyphs 0 [|After]"},
		// An element whose own text comes later, inside another.
		{"<p id='here'><a>Inner</a> outer</p>", "Inner", "glyphs 0 [|Inner]"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.target);
		Show(std::string("<doc><p><a href='#here'>go</a></p><p>Between.</p>") + c.target + "</doc>", styles, 200);
		std::unique_ptr<Hotspot> link = Of("a");
		ASSERT_TRUE(link);
		link->Clicked(director.get());
		auto* caret = dynamic_cast<PointSelection*>(director->GetSelection());
		ASSERT_NE(caret, nullptr);
		EXPECT_EQ(Str(caret->GetTextNode()->GetText()->Data()), c.text);
		EXPECT_EQ(CaretText(caret), c.caret);
	}
	EXPECT_TRUE(alerts.alerts.empty());
	EXPECT_TRUE(platform.OpenedURIs().empty());
}

TEST_F(HotspotTest, AnIdWinsOverAnEarlierAnchorName)
{
	Show("<doc><p><a href='#x'>go</a></p><p><a name='x'/>named</p><p id='x'>by id</p></doc>", styles, 200);
	Of("a")->Clicked(director.get());
	auto* caret = dynamic_cast<PointSelection*>(director->GetSelection());
	ASSERT_NE(caret, nullptr);
	EXPECT_EQ(Str(caret->GetTextNode()->GetText()->Data()), "by id");
}

TEST_F(HotspotTest, ALinkThatLeadsNowhereSaysWhyAndChangesNothing)
{
	struct Case {
		const char* href;
		const char* alert;
	} cases[] = {
		{"#absent", "\u201c#absent\u201d can't be found in \u201ctest\u201d."},
		// The document has no file, so no folder to start from.
		{"ch02.html", "This link can't be followed: the document has never been saved, so it has no folder to look "
	                  "for the file in.\n\nch02.html"},
		{"/tmp/a%2Fb.html", "This link can't be followed: it doesn't name a file.\n\n/tmp/a%2Fb.html"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.href);
		Show(std::string("<doc><p><a href='") + c.href + "'>go</a></p><p id='here'>text</p></doc>", styles, 200);
		size_t before = alerts.alerts.size();
		Of("a")->Clicked(director.get());
		ASSERT_EQ(alerts.alerts.size(), before + 1);
		EXPECT_EQ(alerts.alerts.back().text, c.alert);
		EXPECT_EQ(director->GetSelection(), nullptr);
	}
	EXPECT_TRUE(platform.OpenedURIs().empty());
}
