#include "DisplayFixture.h"
#include "app/Bitmap.h"
#include "app/Canvas.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "tests/support/TreeChecks.h"

#include <memory>
#include <string>

namespace {

// Headings, paragraphs with margins that collapse, items with generated
// bullets, quotations holding paragraphs and preformatted text, as many
// times as asked: far taller than a first view.
std::string TallDocument(int sections)
{
	std::string xml = "<doc>";
	for (int i = 0; i < sections; i++) {
		std::string n = std::to_string(i);
		xml += "<h>Section " + n + "</h><p>Some text of section " + n +
		       " that runs on for a while, long enough to take more than one line at this width.</p>"
		       "<item>first <em>item</em></item><item>second item, somewhat longer than the first one</item>"
		       "<quote><p>quoted " +
		       n + "</p><p></p><pre>pre\tformatted\nlines</pre></quote>";
	}
	return xml + "</doc>";
}

const char* styles = "<element name='doc' display='block'/>"
					 "<element name='h' display='block' margin-top='14px' margin-bottom='4px'/>"
					 "<element name='p' display='block' margin-top='10px' margin-bottom='6px'/>"
					 "<element name='pre' display='block' white-space='pre'/>"
					 "<element name='em' display='inline'/>"
					 "<element name='quote' display='block' margin-left='20px' margin-top='12px'/>"
					 "<element name='item' display='block'><display-contents><display-element display='inline' "
					 "marker='outside'>* </display-element><all-contents/></display-contents></element>";

int DifferingPixels(Bitmap* one, Bitmap* other)
{
	Canvas* a = one->NativeBitmap();
	Canvas* b = other->NativeBitmap();
	if (a->PixelHeight() != b->PixelHeight() || a->PixelWidth() != b->PixelWidth())
		return -1;
	int differing = 0;
	for (int y = 0; y < a->PixelHeight(); ++y) {
		for (int x = 0; x < a->PixelWidth(); ++x) {
			rgb_color p = a->PixelAt(x, y), q = b->PixelAt(x, y);
			differing += p.red != q.red || p.green != q.green || p.blue != q.blue;
		}
	}
	return differing;
}

}  // namespace

class IncrementalLayoutTest : public DisplayTest {
protected:
	// The document opened with only its first view laid out.
	void OpenFirstView(const std::string& xml, int firstView) { ShowDocument(xml, 300, 0, firstView); }
	// Slices of one block each until none waits; answers how many.
	int LayOutOneBlockAtATime()
	{
		int slices = 0;
		while (director->LayoutPending()) {
			director->LayOutSlice([] { return true; });
			slices++;
		}
		return slices;
	}
};

// Opened with a first view only, the document is laid out down to the end
// of that view and carries estimated heights below; laid out from there a
// block at a time, it ends as a whole layout leaves it, geometry, lines and
// glyphs alike.
TEST_F(IncrementalLayoutTest, LaidOutInSlicesTheTreeIsTheOneAWholeLayoutGives)
{
	UseFixedFont(styles);
	const std::string xml = TallDocument(30);
	ShowDocument(xml, 300);
	ASSERT_FALSE(director->LayoutPending());
	const std::string whole = Dump();
	const int wholeHeight = Root()->Height();
	for (int firstView : {1, 130, 900}) {
		SCOPED_TRACE("first view " + std::to_string(firstView));
		OpenFirstView(xml, firstView);
		ASSERT_TRUE(director->LayoutPending());
		int frontier = director->LaidOutTo();
		EXPECT_GT(frontier, firstView);
		EXPECT_LT(frontier, wholeHeight / 4);
		// The scroller's estimate, not the real height: the rest is not
		// laid out yet.
		EXPECT_GT(Root()->Height(), 0);
		EXPECT_NE(Root()->Height(), wholeHeight);
		EXPECT_GT(LayOutOneBlockAtATime(), 100);
		EXPECT_EQ(Root()->Height(), wholeHeight);
		EXPECT_EQ(Dump(), whole);
	}
}

// What is laid out stands where the whole layout puts it: a stretch drawn
// from the first view, or from further down once laid out that far, shows
// the same pixels; a tree dump lays everything out first.
TEST_F(IncrementalLayoutTest, WhatIsLaidOutIsDrawnAsAWholeLayoutDrawsIt)
{
	UseFixedFont(styles);
	const std::string xml = TallDocument(20);
	MemorySource wholeSource(xml, documentTitle);
	RenderDirector whole(&wholeSource, ImageWidth(300), stylesheet.get());
	for (auto [scroll, rows] : {std::pair{0, 200}, {700, 150}, {2500, 300}}) {
		SCOPED_TRACE("scrolled to " + std::to_string(scroll));
		OpenFirstView(xml, 200);
		std::unique_ptr<Bitmap> shown = director->Render(scroll, rows);
		EXPECT_TRUE(director->LayoutPending());
		std::unique_ptr<Bitmap> made = whole.Render(scroll, rows);
		EXPECT_EQ(DifferingPixels(shown.get(), made.get()), 0);
	}
	EXPECT_EQ(Dump(), DisplayTreeDump::Dump(whole.GetDocDisplayNode(), true));
	EXPECT_FALSE(director->LayoutPending());
}

// An edit that reaches blocks not laid out yet (the DOM's notices come to
// displays that carry estimates) and one among the laid out, then the rest
// laid out: the tree is the one a fresh build of the edited document gives.
TEST_F(IncrementalLayoutTest, EditsWhileTheLayoutRunsEndInTheTreeAFreshBuildGives)
{
	UseFixedFont(styles);
	OpenFirstView(TallDocument(12), 50);
	Element* doc = Doc()->DocumentElement();
	// Text typed into the last paragraph, an item put in far below, the
	// first heading's text replaced, a quotation taken out.
	Element* lastP = nullptr;
	Element* lastQuote = nullptr;
	for (Node* child = doc->FirstChild(); child; child = child->NextSibling()) {
		if (auto* element = dynamic_cast<Element*>(child)) {
			if (element->TagName() == "p")
				lastP = element;
			if (element->TagName() == "quote")
				lastQuote = element;
		}
	}
	ASSERT_TRUE(lastP && lastQuote);
	static_cast<Text*>(lastP->FirstChild())->InsertData(4, " typed");
	Element* item = Doc()->CreateElement("item");
	item->AppendChild(Doc()->CreateTextNode("a new item"));
	doc->InsertBefore(item, lastQuote);
	delete doc->RemoveChild(lastQuote);
	director->LayOutSlice([] { return true; });
	static_cast<Text*>(doc->FirstChild()->FirstChild())->SetData("Renamed");
	EXPECT_TRUE(director->LayoutPending());
	LayOutOneBlockAtATime();
	EXPECT_EQ(Dump(), TreeChecks::FreshDump(Doc(), stylesheet.get(), 300));
}
