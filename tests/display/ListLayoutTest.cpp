#include "DisplayFixture.h"
#include "app/Bitmap.h"
#include "app/Canvas.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "display/TextDisplayNode.h"
#include "selection/Selection.h"
#include "tests/support/ExpectedFile.h"
#include "tests/support/TreeChecks.h"

namespace {

// Items number themselves in an ol and show a star in a ul; the marker
// ends in a non-breaking space, so it and the first word keep together.
const char* listStyles = "<element name='doc' display='block'/>"
						 "<element name='p' display='block' margin-bottom='4px'/>"
						 "<element name='ul' display='block' margin-left='10px'/>"
						 "<element name='ol' display='block' margin-left='10px'/>"
						 "<element name='li' display='block' margin-bottom='2px'><display-contents>"
						 "<display-element display='inline' marker='outside'>"
						 "<display-value value='if(same(parent.tag-name, ol), index., *)'/>&#160;</display-element>"
						 "<all-contents/></display-contents></element>";

std::string Items(int count)
{
	std::string items;
	for (int i = 0; i < count; ++i)
		items += "<li>" + std::string(1, (char) ('a' + i)) + "</li>";
	return items;
}

}  // namespace

class ListLayoutTest : public DisplayTest {
protected:
	void ShowList(const std::string& xml, int width = 100) { Show(xml, listStyles, width); }
	BlockableDisplayNode* List() { return Root()->FirstChild()->FirstChild()->AsBlockableDisplayNode(); }
	BlockableDisplayNode* Item(int n)
	{
		DisplayNode* item = List()->FirstChild();
		for (int i = 0; i < n; ++i)
			item = item->NextSibling();
		return item->AsBlockableDisplayNode();
	}
};

TEST_F(ListLayoutTest, AnItemsLinesStartInOneColumnRightOfItsMarker)
{
	// The marker (star and space, 16 px) hangs left of the first line; the
	// wrapped line starts under the first word, not under the marker.
	ShowList("<doc><ul><li>aaa bbb ccc</li></ul></doc>");
	EXPECT_TRUE(MatchesExpectedFile(Dump(), "display/expected/AnItemsLinesStartInOneColumnRightOfItsMarker.txt"));
	// Selected as a block, the item shows with its marker.
	EXPECT_EQ(Item(0)->DisplayLeft(), 10);
	EXPECT_EQ(Item(0)->DisplayWidth(), 90);
}

TEST_F(ListLayoutTest, AnItemStartingWithAParagraphHangsItsMarkerOnThatParagraphsFirstLine)
{
	// The generated block of the marker takes no line; both paragraphs
	// start in the item's column (no indent inherited from the item).
	ShowList("<doc><ul><li><p>aa aa</p><p>bb</p></li><li>cc</li></ul></doc>");
	EXPECT_TRUE(MatchesExpectedFile(
		Dump(false), "display/expected/AnItemStartingWithAParagraphHangsItsMarkerOnThatParagraphsFirstLine.txt"));
	std::string dump = Dump();
	EXPECT_NE(dump.find("Word \"*\" x=-16 y=0 line=0"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"bb\" x=0 y=0 line=0"), std::string::npos) << dump;
}

TEST_F(ListLayoutTest, TheRoomLeftOfTheItemsIsTheWidestMarkers)
{
	// "10." and its space are 32 px: every item keeps that room, and each
	// number ends where its text starts.
	ShowList("<doc><ol>" + Items(10) + "</ol></doc>");
	for (int n : {0, 8, 9}) {
		SCOPED_TRACE(n);
		EXPECT_EQ(Item(n)->LeftSpace(), 42);
		EXPECT_EQ(Item(n)->Width(), 58);
		EXPECT_EQ(Item(n)->Height(), 13);
	}
	std::string dump = Dump();
	EXPECT_NE(dump.find("Word \"9\" x=-24 y=0 line=0 w=8\n"
	                    "            Word \".\" x=-16 y=0 line=0 w=8\n"),
	          std::string::npos)
		<< dump;
	EXPECT_NE(dump.find("Word \"10\" x=-32 y=0 line=0 w=16\n"
	                    "            Word \".\" x=-16 y=0 line=0 w=8\n"),
	          std::string::npos)
		<< dump;
	EXPECT_NE(dump.find("Word \"j\" x=0 y=0 line=0"), std::string::npos) << dump;
}

TEST_F(ListLayoutTest, TheRoomFollowsTheMarkersWhenItemsComeAndGo)
{
	ShowList("<doc><ol>" + Items(9) + "</ol></doc>");
	EXPECT_EQ(Item(0)->LeftSpace(), 34);
	auto* list = static_cast<Element*>(Doc()->DocumentElement()->FirstChild());
	ASSERT_NE(list, nullptr);
	Element* tenth = Document::CreateElement("li");
	tenth->AppendChild(Document::CreateTextNode("j"));
	list->AppendChild(tenth);
	EXPECT_EQ(Item(0)->LeftSpace(), 42);
	EXPECT_EQ(Item(9)->LeftSpace(), 42);
	EXPECT_NE(Dump().find("Word \"a\" x=0 y=0 line=0"), std::string::npos) << Dump();
	delete list->RemoveChild(tenth);
	EXPECT_EQ(Item(0)->LeftSpace(), 34);
	EXPECT_EQ(Item(8)->LeftSpace(), 34);
}

TEST_F(ListLayoutTest, AnItemHoldingOnlyAListSharesItsFirstLine)
{
	// No empty number line: the outer item is as high as the nested list.
	ShowList("<doc><ol><li><ul><li>x</li><li>y</li></ul></li><li>z</li></ol></doc>");
	EXPECT_TRUE(MatchesExpectedFile(Dump(false), "display/expected/AnItemHoldingOnlyAListSharesItsFirstLine.txt"));
}

TEST_F(ListLayoutTest, MarkersAreDrawnOnTheFirstLineOfTheBlockTheyHangOn)
{
	// Each character of the test font is a solid box on the baseline.
	ShowList("<doc><ol><li><ul><li><p>aa</p></li></ul></li></ol></doc>");
	std::unique_ptr<Bitmap> image = director->Render(0, 0);
	Canvas* pixels = image->NativeBitmap();
	auto inked = [&](int docX, int docY) {
		return pixels->PixelAt(RenderDirector::pageHMargin + docX, RenderDirector::pageVMargin + docY).red < 128;
	};
	// The number at 10..33, the star at 44..51 and the text from 60, all in
	// the rows of the first line; nothing on a line below it.
	for (int x : {12, 20, 46, 62}) {
		SCOPED_TRACE(x);
		EXPECT_TRUE(inked(x, 5));
		EXPECT_FALSE(inked(x, 18));
	}
}

// Backspace at the start of the list's first item merges what holds the list
// into the preformatted block before it; undone, the items go back into
// the list before the list goes back into the document.
class ListMergeTest : public ListLayoutTest {
protected:
	void ShowAfterPre(const std::string& xml)
	{
		// Preformatted text in a larger font: a marker shown there is wider.
		Show("<doc><pre>x</pre>" + xml + "</doc>",
		     std::string(listStyles) + "<element name='div' display='block'/>"
		                               "<element name='pre' display='block' white-space='pre' font-size='32px'/>",
		     200);
	}
	void BackspaceAtTheStartOf(Text* text)
	{
		auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
		ASSERT_NE(display, nullptr);
		director->SetSelection(display->GetSelectionAtOffset(0));
		{
			DisplayDirector::RefreshCycle cycle(director.get());
			director->GetSelection()->AcceptKey("\b", director.get());
		}
		director->ClearDeletedSelections();
	}
	// Where the shown tree first parts from one built afresh; empty when
	// they are the same.
	std::string DifferenceFromFresh()
	{
		return TreeChecks::FirstDifference(Dump(), TreeChecks::FreshDump(Doc(), stylesheet.get(), 200));
	}
	Text* FirstText(Node* node)
	{
		while (node->NodeType() != NodeType::Text)
			node = node->FirstChild();
		return static_cast<Text*>(node);
	}
};

TEST_F(ListMergeTest, ItemsPutBackInTheirListShowTheirNumbersAgain)
{
	ShowAfterPre("<ol><li>One</li><li>Two</li></ol>");
	BackspaceAtTheStartOf(FirstText(Doc()->DocumentElement()->LastChild()));
	ASSERT_EQ(Xml(), "<doc><pre>x<li>One</li><li>Two</li></pre></doc>");
	EXPECT_EQ(DifferenceFromFresh(), "");
	director->Undo();
	ASSERT_EQ(Xml(), "<doc><pre>x</pre><ol><li>One</li><li>Two</li></ol></doc>");
	// Numbers, not the stars they showed in the pre, in the list's font,
	// with the room of the widest of them.
	EXPECT_EQ(DifferenceFromFresh(), "");
	DisplayNode* list = Root()->FirstChild()->LastChild();
	EXPECT_EQ(list->FirstChild()->AsBlockableDisplayNode()->LeftSpace(), 34);
	EXPECT_EQ(list->LastChild()->AsBlockableDisplayNode()->LeftSpace(), 34);
	director->Redo();
	EXPECT_EQ(DifferenceFromFresh(), "");
}

TEST_F(ListMergeTest, AListPutBackInItsBlockShowsItsMarkersInTheBlocksFont)
{
	// The list itself moves into the pre and back; its items keep their
	// stars, which must not keep the pre's font.
	ShowAfterPre("<div><ul><li>One</li><li>Two</li></ul></div>");
	BackspaceAtTheStartOf(FirstText(Doc()->DocumentElement()->LastChild()));
	ASSERT_EQ(Xml(), "<doc><pre>x<ul><li>One</li><li>Two</li></ul></pre></doc>");
	EXPECT_EQ(DifferenceFromFresh(), "");
	director->Undo();
	ASSERT_EQ(Xml(), "<doc><pre>x</pre><div><ul><li>One</li><li>Two</li></ul></div></doc>");
	EXPECT_EQ(DifferenceFromFresh(), "");
}
