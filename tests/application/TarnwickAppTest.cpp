/*
 * Runs the whole application on a headless platform and checks what a user would see: windows,
 * titles, alerts, the recent list and the end of the program. A test writes its files and settings
 * first, then calls Start, waits for the expected number of windows and sends keys, clicks or
 * close requests through a window's peer. The application runs alongside the test, so results are
 * polled with WaitFor or Settled instead of being read straight after an input. Documents,
 * selections and layout belong to a window and are mostly read between its Lock and Unlock.
 */
#include "app/TarnwickApp.h"

#include "app/ExitKeeper.h"
#include "app/IntroDocWind.h"
#include "app/Keys.h"
#include "app/Platform.h"
#include "app/TarnwickWind.h"
#include "app/WindowDirector.h"
#include "display/BlockableDisplayNode.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "display/TextDisplayNode.h"
#include "selection/Hotspot.h"
#include "selection/PointSelection.h"
#include "sources/DocumentSource.h"
#include "system/Preferences.h"
#include "foundation/InternalException.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/AppFixture.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The program as the desktop starts it.
class TarnwickAppTest : public AppFixture {};

}  // namespace
TEST_F(TarnwickAppTest, AWindowThatFailsToBuildDoesNotQuitTheApplication)
{
	// Data without the default stylesheet: a document finds no font, while
	// the intro document's own stylesheet names one. The default layer is
	// read once a process, so this runs first (ctest gives each test a
	// process of its own).
	TempFolder data;
	// Without the variable the two files below are looked up from the working directory, so the
	// test must then be started in the source folder.
	std::string source = getenv("TARNWICK_SOURCE_DIR") ? getenv("TARNWICK_SOURCE_DIR") : ".";
	mkdir(data.File("Stylesheets").c_str(), 0700);
	mkdir(data.File("Aux-Docs").c_str(), 0700);
	// The intro window gets both files it is built from, so it can open where a.xml cannot.
	data.Write("Stylesheets/intro", ReadWhole(source + "/Stylesheets/intro"));
	data.Write("Aux-Docs/intro-window", ReadWhole(source + "/Aux-Docs/intro-window"));
	// Must come before Start, so that the application begins with this incomplete folder as its
	// data.
	folders.Set("TARNWICK_APP_DIRECTORY", data.Path());
	files.Write("a.xml", "<doc>text</doc>");
	Start({files.File("a.xml")});
	ASSERT_TRUE(WaitFor([&] { return app->GetIntroWindow() != nullptr; }));
	// The one window counted here is the intro window, which is listed among the document windows.
	ASSERT_TRUE(Settled(1));
	EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Couldn't find font-family."}));
	// A timeout means the application has not returned within 200 ms. A check that something does
	// not happen has to wait out the full time.
	EXPECT_EQ(running.wait_for(200ms), std::future_status::timeout) << "the intro window keeps the program running";
}

TEST_F(TarnwickAppTest, EachFileOpensInItsOwnWindowFromTheLastToTheFirst)
{
	files.Write("a.xml", "<doc><p>a</p></doc>");
	files.Write("b.xhtml", "<html xmlns='http://www.w3.org/1999/xhtml'><body><p>b</p></body></html>");
	// Any text type opens as XML.
	files.Write("c.txt", "<notes>c</notes>");
	// Three different types in one start; the titles below come out in the reverse of this order.
	Start({files.File("a.xml"), files.File("b.xhtml"), files.File("c.txt")});
	ASSERT_TRUE(Settled(3));
	EXPECT_EQ(Titles(), (std::vector<std::string>{"c.txt", "b.xhtml", "a.xml"}));
	// The intro window is for a start that opened nothing, so three open documents must leave it
	// out.
	EXPECT_EQ(app->GetIntroWindow(), nullptr);
	EXPECT_TRUE(AlertTexts().empty());
	// Ctrl+Q closes every window at once, and the last of them to go quits.
	HeadlessPlatform::PeerOf(DocumentWindows()[1]).InjectKey("q", Keys::commandModifier);
	EXPECT_TRUE(Quits());
}

TEST_F(TarnwickAppTest, FilesThatCannotBeOpenedAreReportedAndTheOthersStillOpen)
{
	// The length is given because the data holds zero bytes: 8 bytes of signature, 4 of length and
	// 4 of chunk name make 16. Built from the literal alone, the string would end at the first
	// zero, after 8 bytes.
	files.Write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
	// A message opens as one, among the files that fail.
	files.Write("mail.eml", "From: a@example.org\nSubject: Hi\n\nHello\n");
	// The stray "<" is column 16 and the next "<" column 17, so the "p" after the slash is column
	// 19, counted from 1. The message expected below names that column and quotes from there.
	files.Write("bad.xml", "<doc><p>one</p><</p> and a good deal more text after the point of failure</doc>");
	files.Write("good.xml", "<doc><p>fine</p></doc>");
	// Files open from the last to the first, which fixes the order of the alerts: the folder
	// itself, missing.xml, bad.xml and then picture.png. The mail and good.xml open in between
	// without one.
	Start({files.File("good.xml"), files.File("picture.png"), files.File("mail.eml"), files.File("bad.xml"),
	       files.File("missing.xml"), files.Path()});
	ASSERT_TRUE(Settled(2));
	// The two windows can be ready before the last alert has come, so the alerts get a wait of
	// their own.
	platform.Alerts().WaitForAlerts(4, 5000);
	std::vector<std::string> texts = AlertTexts();
	// Stops the test here on a wrong count, since the checks below index texts 0 to 3.
	ASSERT_EQ(texts.size(), 4u) << testing::PrintToString(texts);
	EXPECT_NE(texts[0].find("it is not a file"), std::string::npos) << texts[0];
	EXPECT_NE(texts[1].find("missing.xml\" can't be opened"), std::string::npos) << texts[1];
	// The file, the line and column, and 30 bytes from the point of failure.
	EXPECT_EQ(texts[2], "\"" + files.File("bad.xml") +
	                        "\" can't be opened: it isn't well-formed XML at line 1, column 19, somewhere near:\n\n"
	                        "p> and a good deal more text a");
	EXPECT_EQ(texts[3], "Can't open file of that type.");
	std::vector<std::string> titles = Titles();
	// Sorted so that this check is about which files opened and not about their order.
	std::sort(titles.begin(), titles.end());
	EXPECT_EQ(titles, (std::vector<std::string>{"good.xml", "mail.eml"}));
	EXPECT_EQ(app->GetIntroWindow(), nullptr) << "a document opened, so no intro window";
}

// Opened files go into the desktop's recent list, newest first; files that
// failed to open do not.
TEST_F(TarnwickAppTest, OpenedFilesAreAddedToTheRecentList)
{
	files.Write("a.xml", "<doc><p>a</p></doc>");
	files.Write("b.xml", "<doc><p>b</p></doc>");
	files.Write("bad.xml", "<doc><</doc>");
	// The bad file stands between the good ones, so the failure comes after one file has opened
	// and before the next.
	Start({files.File("a.xml"), files.File("bad.xml"), files.File("b.xml")});
	ASSERT_TRUE(Settled(2));
	// The list is compared by resolved paths. A temporary folder reached through a symbolic link
	// would otherwise differ in spelling.
	std::string folder = std::filesystem::canonical(files.Path()).string();
	// The last named opens first.
	EXPECT_EQ(platform.RecentFiles(5), (std::vector<std::string>{folder + "/a.xml", folder + "/b.xml"}));
}

TEST_F(TarnwickAppTest, NothingOpenedShowsTheIntroWindowCentredWithoutATitleBar)
{
	files.Write("bad.xml", "<doc><</doc>");
	Start({files.File("bad.xml")});
	ASSERT_TRUE(WaitFor([&] { return app->GetIntroWindow() != nullptr; }));
	IntroDocWind* intro = app->GetIntroWindow();
	ASSERT_NE(intro, nullptr);
	// The intro window counts as a document window, so a test that waits for a number of windows
	// must allow for it.
	EXPECT_EQ(DocumentWindows()[0], intro);
	EXPECT_EQ(intro->Title(), "Create New Document");
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(intro);
	// The window object exists before it is on screen, so being shown is awaited separately.
	EXPECT_TRUE(WaitFor([&] { return peer.IsShown(); }));
	EXPECT_EQ(peer.GetLook(), WindowPeer::ModalLook);
	Rectangle frame = intro->Frame();
	Rectangle screen = platform.ScreenFrame();
	// Left and right gaps may differ by one pixel, because an odd remainder cannot be halved: 681
	// spare pixels split into 340 and 341.
	EXPECT_NEAR(frame.left - screen.left, screen.right - frame.right, 1.0);
	EXPECT_NEAR(frame.top - screen.top, screen.bottom - frame.bottom, 1.0);
	EXPECT_NE(frame.Width(), TarnwickWind::frameRect.Width()) << "sized to its document";
	// The single alert is the one for bad.xml; building the intro window adds none.
	EXPECT_EQ(AlertTexts().size(), 1u);
}

TEST_F(TarnwickAppTest, TheApplicationQuitsWithItsLastWindow)
{
	files.Write("a.xml", "<doc><p>a</p></doc>");
	files.Write("b.xml", "<doc><p>b</p></doc>");
	Start({files.File("a.xml"), files.File("b.xml")});
	ASSERT_TRUE(Settled(2));
	HeadlessPlatform::PeerOf(DocumentWindows()[0]).InjectCloseRequest();
	// Waits until the closed window has left the list, so that index 0 below means the window
	// still open.
	ASSERT_TRUE(Settled(1));
	EXPECT_EQ(running.wait_for(200ms), std::future_status::timeout) << "one window is still open";
	// Ctrl+W closes as the window system defines.
	HeadlessPlatform::PeerOf(DocumentWindows()[0]).InjectKey("w", Keys::commandModifier);
	// Asserted before get, which would block for as long as the application kept running.
	ASSERT_TRUE(Quits());
	EXPECT_EQ(running.get(), 0);
}

TEST_F(TarnwickAppTest, OnlyTheLastWindowLeavesItsDocumentForTheProcesssEnd)
{
	// As main allows it; put back whatever happens.
	struct Allowed {
		// Done in a constructor and destructor because a failed ASSERT returns from the test at
		// once and would skip a plain call at the end. The setting is shared by the process, so it
		// must not leak into later tests.
		Allowed() { ExitKeeper::Allow(true); }
		~Allowed() { ExitKeeper::Allow(false); }
	} allowed;
	// The count belongs to the process and may already be above zero, so the checks compare with
	// this value.
	size_t before = ExitKeeper::KeptCount();
	files.Write("a.xml", "<doc><p>a</p></doc>");
	files.Write("b.xml", "<doc><p>b</p></doc>");
	Start({files.File("a.xml"), files.File("b.xml")});
	ASSERT_TRUE(Settled(2));
	HeadlessPlatform::PeerOf(DocumentWindows()[0]).InjectCloseRequest();
	ASSERT_TRUE(Settled(1));
	// Closing the first of two windows keeps nothing, since the program goes on running.
	EXPECT_EQ(ExitKeeper::KeptCount(), before);
	HeadlessPlatform::PeerOf(DocumentWindows()[0]).InjectCloseRequest();
	ASSERT_TRUE(Quits());
	EXPECT_EQ(running.get(), 0);
	EXPECT_EQ(ExitKeeper::KeptCount(), before + 1);
}

TEST_F(TarnwickAppTest, CommandKeysAndWindowChangesReachTheDirector)
{
	files.Write("a.xml", "<doc><p>a</p></doc>");
	Start({files.File("a.xml")});
	ASSERT_TRUE(Settled(1));
	TarnwickWind* window = DocumentWindows()[0];
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	peer.InjectResize(500, 400);
	peer.InjectKey("s", Keys::commandModifier);
	// The key may still be waiting when InjectKey returns, so the save is awaited through the file
	// itself.
	ASSERT_TRUE(WaitFor([&] { return ReadWhole(files.File("a.xml")).find("twk:wind-width") != std::string::npos; }));
	std::string saved = ReadWhole(files.File("a.xml"));
	EXPECT_NE(saved.find("twk:wind-width=\"500\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:wind-height=\"400\""), std::string::npos) << saved;
	// The prefix has to be declared in the saved file, or a namespace-aware parser would reject
	// the twk attributes.
	EXPECT_NE(saved.find(std::string("xmlns:twk=\"") + WindowDirector::frameNamespace + "\""), std::string::npos)
		<< saved;
	// Closing a clean document asks nothing, and the last window quits.
	peer.InjectKey("q", Keys::commandModifier);
	ASSERT_TRUE(Quits());
	EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(TarnwickAppTest, PageDownScrollsThroughTheWindowsQueue)
{
	std::string body;
	// Eighty paragraphs make the document much taller than the window, so there is room to scroll.
	for (int i = 0; i < 80; i++)
		body += "<p>A paragraph long enough to fill a line or two of the window, and then some.</p>";
	files.Write("long.xml", "<doc>" + body + "</doc>");
	Start({files.File("long.xml")});
	ASSERT_TRUE(Settled(1));
	TarnwickWind* window = DocumentWindows()[0];
	HeadlessPlatform::PeerOf(window).InjectKey(std::string(Keys::PageDownKey.begin(), Keys::PageDownKey.length()), 0);
	// Before the key is handled both values are 0 and equal, so equality alone would pass too
	// early. A position above 0 that equals its target means the scroll has started and also
	// finished.
	auto position = [window] {
		window->Lock();
		int scrolled = window->GetDirector()->GetScrollPos();
		int target = window->GetDirector()->GetScrollTarget();
		window->Unlock();
		return scrolled > 0 && scrolled == target;
	};
	EXPECT_TRUE(WaitFor(position));
}

TEST_F(TarnwickAppTest, NewDocumentComesFromAPrototypeAndClosesTheIntroWindow)
{
	Start({});
	ASSERT_TRUE(WaitFor([&] { return app->GetIntroWindow() != nullptr; }));
	app->FunctionCall("NewDocument", "XHTML Document", nullptr);
	// Waited for first, because the intro window is itself one window and could satisfy Settled(1)
	// before the new document is there.
	ASSERT_TRUE(WaitFor([&] { return app->GetIntroWindow() == nullptr; }));
	ASSERT_TRUE(Settled(1));
	// The title is not the prototype's name, "XHTML Document".
	EXPECT_EQ(Titles(), (std::vector<std::string>{"New Document"}));
	EXPECT_EQ(running.wait_for(200ms), std::future_status::timeout) << "closing the intro window does not quit";
}

TEST_F(TarnwickAppTest, AClickOnAnIntroEntryOpensANewDocument)
{
	Start({});
	ASSERT_TRUE(WaitFor([&] { return app->GetIntroWindow() != nullptr; }));
	IntroDocWind* intro = app->GetIntroWindow();
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(intro);
	ASSERT_TRUE(WaitFor([&] { return peer.IsShown(); }));
	// Inside the "Web page" entry, well clear of its edges.
	intro->Lock();
	WindowDirector* director = intro->GetDirector();
	Element* root = director->GetDocSource()->GetDocument()->DocumentElement();
	Element* entry = root->GetElementByTagName("new-web-page");
	// Null when the entry is missing or has no block on display. The lookup only notes this, and
	// the check waits until the window is unlocked.
	auto* block = entry ? dynamic_cast<BlockableDisplayNode*>(director->DisplayNodeFor(entry, false)) : nullptr;
	// Layout positions are in document coordinates while a click is in view coordinates, hence the
	// conversion. The point lies 20 to the right of the block's left space and 5 below its top.
	BPoint where =
		block ? director->DocToView(BPoint((float) block->LeftSpace() + 20, (float) block->Top() + 5)) : BPoint();
	intro->Unlock();
	// Placed after Unlock, since a failed ASSERT returns at once and would leave the window
	// locked.
	ASSERT_NE(block, nullptr);
	Click(intro, where);
	ASSERT_TRUE(WaitFor([&] { return app->GetIntroWindow() == nullptr; }));
	ASSERT_TRUE(Settled(1));
	EXPECT_EQ(Titles(), (std::vector<std::string>{"New Document"}));
	EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(TarnwickAppTest, NewDocumentTakesOnlyAFileOfThePrototypeFolder)
{
	Start({});
	ASSERT_TRUE(WaitFor([&] { return app->GetIntroWindow() != nullptr; }));
	// Covers an empty name, the folder itself and its parent, a climb out of the folder, an
	// absolute path and a subfolder. The last one ends in a valid prototype name, so it shows that
	// the part in front matters too.
	for (const char* name : {"", ".", "..", "../Aux-Docs/intro-window", "/etc/hostname", "sub/XHTML Document"}) {
		try {
			app->FunctionCall("NewDocument", name, nullptr);
			// Reached only when FunctionCall returns without throwing, which means the name was
			// accepted.
			ADD_FAILURE() << "took \"" << name << "\"";
		}
		catch (const InternalException& refused) {
			std::string text(refused.Description().begin(), refused.Description().length());
			EXPECT_NE(text.find("Prototype Documents"), std::string::npos) << text;
		}
	}
	// The one window is still the intro window: a refused name neither opens a document nor closes
	// it.
	EXPECT_EQ(DocumentWindows().size(), 1u);
	EXPECT_NE(app->GetIntroWindow(), nullptr);
}

namespace {

// The middle of the link's first glyphs, in the view, read on the test's
// thread while the window is locked.
BPoint LinkPoint(TarnwickWind* window, int index)
{
	window->Lock();
	WindowDirector* director = window->GetDirector();
	Element* root = director->GetDocSource()->GetDocument()->DocumentElement();
	Element* link = nullptr;
	int seen = 0;
	// Walks the tree in document order, stays below root and stops at the first match.
	for (Node* node = root; node && !link; node = DOMUtils::NextInTree(node, root)) {
		// The counter moves only on "a" elements, because the tests before it cut the expression
		// short. For index 1 the first link compares 0 with 1 and leaves seen at 1, and the second
		// link matches.
		if (node->NodeType() == NodeType::Element && static_cast<Element*>(node)->TagName() == "a" && seen++ == index)
			link = static_cast<Element*>(node);
	}
	DisplayNode* display = link ? director->DisplayNodeFor(link, false) : nullptr;
	// The caller owns the hotspot that GetHotspot returns, so it is held in a unique_ptr.
	std::unique_ptr<Hotspot> hotspot(display ? display->GetHotspot(director) : nullptr);
	// Left as built when the link, its display node or its hotspot is missing. The caller takes an
	// x above 0 as a sign that the link was found.
	BPoint where;
	if (hotspot) {
		Rectangle bounds = director->DocToView(hotspot->Bounds());
		where = BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
	}
	window->Unlock();
	return where;
}

}  // namespace

// A link clicked in one window reaches a document of another: its open
// window comes forward and goes to the place on its own thread, and a
// document not open yet gets a window of its own.
TEST_F(TarnwickAppTest, ALinkToAnotherDocumentBringsItsWindowForwardOrOpensOne)
{
	// The second link goes through a folder that is never created, so its path has to be reduced
	// to c.xhtml by its text.
	files.Write("a.xhtml", "<html xmlns='http://www.w3.org/1999/xhtml'><body><p><a href='b.xhtml#end'>to b</a> "
	                       "<a href='./sub/../c.xhtml'>to c</a></p></body></html>");
	files.Write("b.xhtml", "<html xmlns='http://www.w3.org/1999/xhtml'><body><p>b</p><p id='end'>End of b.</p>"
	                       "</body></html>");
	files.Write("c.xhtml", "<html xmlns='http://www.w3.org/1999/xhtml'><body><p>c</p></body></html>");
	// c.xhtml is left out on purpose: the second link must open it.
	Start({files.File("a.xhtml"), files.File("b.xhtml")});
	ASSERT_TRUE(Settled(2));
	TarnwickWind* a = WindowTitled("a.xhtml");
	TarnwickWind* b = WindowTitled("b.xhtml");
	ASSERT_TRUE(a && b);
	HeadlessWindowPeer& bPeer = HeadlessPlatform::PeerOf(b);
	// Opening the windows may already have activated this one, so the click is measured as one
	// more than this count.
	int activatedBefore = bPeer.ActivateCount();

	BPoint first = LinkPoint(a, 0);
	ASSERT_GT(first.x, 0) << "no link";
	Click(a, first);
	ASSERT_TRUE(WaitFor([&] { return bPeer.ActivateCount() == activatedBefore + 1; }));
	// The window comes forward before its move to the target is sure to be done, so the caret is
	// read only once all windows are idle.
	ASSERT_TRUE(WaitFor([&] { return Window::AllIdle(); }));
	b->Lock();
	auto* caret = dynamic_cast<PointSelection*>(b->GetDirector()->GetSelection());
	std::string placed = caret ? Str(caret->GetTextNode()->GetText()->Data()) : "";
	b->Unlock();
	EXPECT_EQ(placed, "End of b.");
	// Following a link to an open document reuses its window.
	EXPECT_EQ(DocumentWindows().size(), 2u);

	Click(a, LinkPoint(a, 1));
	ASSERT_TRUE(Settled(3));
	EXPECT_NE(WindowTitled("c.xhtml"), nullptr);
	EXPECT_TRUE(AlertTexts().empty());
}

// The window tells the window system while its document has unsaved
// changes; its own title stays the document's name throughout.
TEST_F(TarnwickAppTest, TheWindowMarksUnsavedChangesUntilTheyAreSavedOrUndone)
{
	files.Write("a.xml", "<doc><p>a</p></doc>");
	Start({files.File("a.xml")});
	ASSERT_TRUE(Settled(1));
	TarnwickWind* window = DocumentWindows()[0];
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	EXPECT_FALSE(peer.IsEdited());
	// Right of the only word: the caret goes to its end.
	peer.InjectMouseDown(BPoint(300, 66), Keys::primaryButton, 1, 0);
	peer.InjectMouseUp(BPoint(300, 66));
	// The steps show that the mark follows the saved state and not whether anything can be undone.
	// After "c" is undone the document is as saved and unmarked, although the typing of "b" is
	// still in it; redoing "c" marks it again.
	struct Step {
		std::string key;
		int modifiers;
		bool edited;
	} steps[] = {
		{"b", 0, true},
		{"s", Keys::commandModifier, false},
		{"c", 0, true},
		{"z", Keys::commandModifier, false},
		{"z", Keys::commandModifier | Keys::shiftModifier, true},
	};
	for (const Step& step : steps) {
		// One key at a time, with a wait after it, so that a wrong state is reported against the
		// step that caused it.
		peer.InjectKey(step.key, step.modifiers);
		EXPECT_TRUE(WaitFor([&] { return peer.IsEdited() == step.edited; }))
			<< "after " << step.key << " with modifiers " << step.modifiers;
	}
	EXPECT_EQ(peer.Title(), "a.xml");
}

// A default frame saved on a screen that has gone, or wider than any
// screen, and margins beyond any width, are fitted to the screen (1280 x
// 1024, 6 px kept free at the right and bottom); the document is not given
// the fitted values, and the settings file keeps what it held.
TEST_F(TarnwickAppTest, AFrameAndMarginsFromTheSettingsAreFittedButNotWrittenBack)
{
	// A frame keeps its size where it fits: 5000 to 5600 is 600 wide and moves to 0 to 600. The
	// too wide one keeps its left edge at 100 and ends at 1273, which is the last pixel, 1279,
	// less 6. Its huge margin becomes 391, a third of the remaining width of 1173, while margins
	// of 0 come out as 60.
	struct Case {
		const char* what;
		Rectangle saved;
		int hMargin, vMargin;
		Rectangle shown;
		int shownH, shownV;
	} cases[] = {
		{"off every monitor", Rectangle(5000, 3000, 5600, 3400), 30, 30, Rectangle(0, 0, 600, 400), 30, 30},
		{"off the left and top", Rectangle(-900, -300, -100, 200), 0, 0, Rectangle(0, 0, 800, 500), 60, 60},
		{"wider than the screen", Rectangle(100.0f, 100.0f, 1e9f, 500.0f), 2147483647, 70,
	     Rectangle(100, 100, 1273, 500), 391, 70},
	};
	const std::string settings = folders.Folder().File(".config/tarnwick/Tarnwick II Prefs");
	for (const Case& c : cases) {
		files.Write("a.xml", "<doc><p>a</p></doc>");
		{
			// The inner scope ends this store before the file is read back and before the
			// application starts on the same settings.
			Preferences store("Tarnwick II Prefs");
			store.SetRectPref("defaultWindFrame", c.saved);
			store.SetInt32Pref("h-margin", c.hMargin);
			store.SetInt32Pref("v-margin", c.vMargin);
		}
		std::string before = ReadWhole(settings);
		// An empty text here would let the comparison at the end pass without proving anything.
		ASSERT_FALSE(before.empty());
		Start({files.File("a.xml")});
		ASSERT_TRUE(Settled(1)) << c.what;
		TarnwickWind* window = DocumentWindows()[0];
		EXPECT_EQ(window->Frame(), c.shown) << c.what;
		EXPECT_EQ(window->GetDirector()->GetHMargin(), c.shownH) << c.what;
		EXPECT_EQ(window->GetDirector()->GetVMargin(), c.shownV) << c.what;
		// Once the window has taken in its placing, the frame it was given
		// is still not the document's.
		ASSERT_TRUE(WaitFor([&] { return Window::AllIdle(); }));
		window->Lock();
		Element* root = window->GetDirector()->GetDocSource()->GetDocument()->DocumentElement();
		// The attribute would be on the root element if the fitted frame had been stored in the
		// document; absent, it reads as empty.
		EXPECT_TRUE(root->GetAttribute("twk:wind-left").empty()) << c.what;
		EXPECT_TRUE(root->GetAttribute("twk:h-margin").empty()) << c.what;
		window->Unlock();
		HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
		peer.InjectKey("q", Keys::commandModifier);
		ASSERT_TRUE(Quits()) << c.what;
		// The application is destroyed before the comparison, so anything it writes while going is
		// covered too, and the next case starts a new one.
		app.reset();
		EXPECT_EQ(ReadWhole(settings), before) << c.what;
	}
}
