#include "app/WindowDirector.h"

#include "app/Keys.h"
#include "app/View.h"
#include "app/Window.h"
#include "display/CompositeDisplayNode.h"
#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "selection/Selection.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/TreeChecks.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Paragraphs and lists, far taller than the view.
std::string TallPage(int sections)
{
	std::string xml = "<html><body>";
	for (int i = 0; i < sections; i++) {
		std::string n = std::to_string(i);
		xml += "<h2>Part " + n + "</h2><p>The text of part " + n +
		       ", long enough to wrap onto a second line in a narrow window.</p><ul><li>one</li><li>two " + n +
		       "</li></ul>";
	}
	return xml + "</body></html>";
}

// The leaf blocks still waiting for the layout.
int WaitingLeaves(DisplayNode* node)
{
	int waiting = 0;
	auto* composite = dynamic_cast<CompositeDisplayNode*>(node);
	if (composite && composite->IsLeafBlock())
		return composite->WaitsForLayout() ? 1 : 0;
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		waiting += WaitingLeaves(child);
	return waiting;
}

}  // namespace

// A window that is never shown, whose director opens the way a document
// window does: the first view laid out, the rest in slices. The test's
// thread plays the window's and hands it the slices' messages.
class SlicedOpeningTest : public WindowFixture<WindowDirector> {
protected:
	void OpenSliced(const std::string& xml, bool inSlices = true)
	{
		CloseWindow();
		shown = std::make_unique<HeadlessWindow>(Rectangle(100, 50, 499, 349));
		window = shown->window;
		view = shown->view;
		director = std::make_unique<WindowDirector>(new MemorySource(xml), view, window, inSlices);
	}
	// The tree as a window that lays everything out at once shows it.
	std::string DumpLaidOutAtOnce(const std::string& xml)
	{
		HeadlessWindow other(Rectangle(100, 50, 499, 349));
		WindowDirector whole(new MemorySource(xml), other.view, other.window, false);
		return DisplayTreeDump::Dump(whole.GetDocDisplayNode(), true);
	}
	std::string Dump() { return DisplayTreeDump::Dump(director->GetDocDisplayNode(), true); }
	// The slices' messages, handed over until no block waits; answers how
	// many it took.
	int RunSlices()
	{
		int slices = 0;
		while (director->LayoutPending() && slices < 100000) {
			director->LayoutMessageReceived();
			slices++;
		}
		return slices;
	}
	void Key(string_slice key) { director->KeyDown(key); }
	Document* Doc() { return director->GetDocSource()->GetDocument(); }
};

// The first view is laid out before the first frame and the slice that
// lays out the rest is asked for through the window's queue. While a
// message waits a slice lays out one block and returns; with none waiting
// it goes on for its few milliseconds. Either way the tree ends as a window
// that lays everything out at once has it.
TEST_F(SlicedOpeningTest, TheRestIsLaidOutInSlicesThatGiveWayToWaitingMessages)
{
	const std::string xml = TallPage(40);
	const std::string whole = DumpLaidOutAtOnce(xml);
	OpenSliced(xml, false);
	EXPECT_FALSE(director->LayoutPending());
	EXPECT_EQ(window->CountQueued(), 0);

	OpenSliced(xml);
	ASSERT_TRUE(director->LayoutPending());
	int shownBottom = view->Height() - director->GetVMargin();
	EXPECT_GE(director->LaidOutTo(), shownBottom);
	EXPECT_GT(window->CountQueued(), 0);
	// The 'Lay+' asked for is still queued: each slice gives way at once.
	const int waiting = WaitingLeaves(director->GetDocDisplayNode());
	EXPECT_GT(waiting, 100);
	EXPECT_EQ(RunSlices(), waiting);
	EXPECT_EQ(Dump(), whole);

	OpenSliced(xml);
	window->RemoveQueued([](const BMessage&) { return true; });
	EXPECT_LT(RunSlices(), WaitingLeaves(director->GetDocDisplayNode()));
	EXPECT_EQ(Dump(), whole);
}

// Scrolling lays out what comes into view, and no more; the End key lays
// out everything first, so that its target is the real end.
TEST_F(SlicedOpeningTest, ScrollingLaysOutWhatItShowsAndEndWhatItNeeds)
{
	const std::string xml = TallPage(60);
	OpenSliced(xml);
	for (int i = 0; i < 3; i++)
		Key(Keys::PageDownKey);
	RunScroll();
	ASSERT_GT(director->GetScrollPos(), 0);
	EXPECT_TRUE(director->LayoutPending());
	EXPECT_GE(director->LaidOutTo(), director->GetScrollPos() + view->Height() - 2 * director->GetVMargin());
	Key(Keys::EndKey);
	EXPECT_FALSE(director->LayoutPending());
	RunScroll();
	EXPECT_EQ(director->GetScrollPos(), director->LastScrollPos());
	EXPECT_EQ(Dump(), DumpLaidOutAtOnce(xml));
}

// A Return typed in the first paragraph while the rest waits puts a new
// paragraph into the long body without laying out the whole body; a new
// width marks everything to be laid out again, in slices. At the end the
// tree is the one a fresh build of the edited document gives at that width.
TEST_F(SlicedOpeningTest, EditsAndANewWidthWhileTheLayoutRuns)
{
	OpenSliced(TallPage(40));
	director->LayoutMessageReceived();
	auto* body = dynamic_cast<Element*>(Doc()->DocumentElement()->LastChild());
	ASSERT_TRUE(body);
	auto* first = dynamic_cast<Text*>(body->FirstChild()->NextSibling()->FirstChild());
	ASSERT_TRUE(first);
	auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(first, false));
	ASSERT_TRUE(display);
	director->SetSelection(display->GetSelectionAtOffset(4));
	Key("\n");
	Key("x");
	EXPECT_TRUE(director->LayoutPending());

	const int widthBefore = director->DisplayWidth();
	window->ResizeTo(330, 300);
	director->ScreenChanged();
	EXPECT_NE(director->DisplayWidth(), widthBefore);
	EXPECT_TRUE(director->LayoutPending());
	RunSlices();
	EXPECT_EQ(TreeChecks::FirstDifference(Dump(), TreeChecks::FreshDump(Doc(), nullptr, director->DisplayWidth())), "");
}

// A text whose block waits makes its font when first asked; one that is
// never shown (the head's title) has none, as in a window that lays
// everything out at once, and asking does not fail.
TEST_F(SlicedOpeningTest, TextsAnswerTheirFontsAsAWindowLaidOutAtOnceDoes)
{
	std::string xml = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>\n  <!-- a comment -->\n  <meta "
	                  "charset=\"UTF-8\"/>\n  <title>Hidden title</title>\n</head><body>\n  <script "
	                  "type=\"text/javascript\"><![CDATA[ var hidden; ]]></script>\n" +
	                  TallPage(30).substr(std::string("<html><body>").size());
	HeadlessWindow other(Rectangle(100, 50, 499, 349));
	WindowDirector whole(new MemorySource(xml), other.view, other.window, false);
	OpenSliced(xml);
	ASSERT_TRUE(director->LayoutPending());

	std::vector<Text*> texts;
	std::function<void(Node*)> collect = [&](Node* node) {
		for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
			if (child->NodeType() == NodeType::Text)
				texts.push_back(static_cast<Text*>(child));
			collect(child);
		}
	};
	collect(Doc());
	Document* wholeDoc = whole.GetDocSource()->GetDocument();
	std::vector<Text*> wholeTexts;
	std::swap(texts, wholeTexts);
	collect(wholeDoc);
	std::swap(texts, wholeTexts);
	ASSERT_EQ(texts.size(), wholeTexts.size());
	int withFont = 0;
	for (size_t i = 0; i < texts.size(); i++) {
		auto* sliced = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(texts[i], false));
		auto* atOnce = dynamic_cast<TextDisplayNode*>(whole.DisplayNodeFor(wholeTexts[i], false));
		if (!sliced || !atOnce) {
			EXPECT_EQ(sliced == nullptr, atOnce == nullptr) << texts[i]->Data().c_str();
			continue;
		}
		Font* font = nullptr;
		EXPECT_NO_THROW(font = sliced->CurFont()) << texts[i]->Data().c_str();
		EXPECT_EQ(font != nullptr, atOnce->CurFont() != nullptr) << texts[i]->Data().c_str();
		withFont += font != nullptr;
	}
	EXPECT_GT(withFont, 30);
	EXPECT_TRUE(director->LayoutPending()) << "asking for fonts laid nothing out";
}

// A waiting paragraph's estimate follows its text: one that grew after the
// opening, when everything is marked again by a new width, stands as tall
// as in a document opened with the longer text.
TEST_F(SlicedOpeningTest, AWaitingBlockIsEstimatedFromItsTextAsItNowStands)
{
	const std::string longer(600, 'w');
	auto lastParagraph = [this]() {
		auto* body = dynamic_cast<Element*>(Doc()->DocumentElement()->LastChild());
		return dynamic_cast<Text*>(body->LastChild()->PreviousSibling()->FirstChild());
	};
	auto estimate = [this, &lastParagraph]() {
		window->ResizeTo(330, 300);
		director->ScreenChanged();
		auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(lastParagraph(), false));
		auto* block = display ? dynamic_cast<CompositeDisplayNode*>(display->Parent()) : nullptr;
		EXPECT_TRUE(block && block->WaitsForLayout());
		return block ? block->Height() : -1;
	};
	std::string xml = TallPage(40);
	OpenSliced(xml);
	ASSERT_TRUE(lastParagraph());
	lastParagraph()->AppendData(longer.c_str());
	const int edited = estimate();

	const std::string tail = "a narrow window.</p><ul><li>one</li><li>two 39";
	xml.replace(xml.rfind(tail), tail.size(), "a narrow window." + longer + "</p><ul><li>one</li><li>two 39");
	OpenSliced(xml);
	const int opened = estimate();
	EXPECT_EQ(edited, opened);
	EXPECT_GT(opened, 0);
}
