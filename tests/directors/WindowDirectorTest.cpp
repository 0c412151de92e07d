/*
 * Drives a WindowDirector with keys, scroll steps, resizes, saves and close requests, then checks
 * positions, attributes, preferences, alerts and pixels. A test calls Open, which hands a
 * SavingSource to the fixture; from then on the fixture's director, view and window and the source
 * member all belong to that one document. No message loop runs, so a scroll moves only when the
 * test calls ScrollMessageReceived or RunScroll, and messages already sent stay in the window's
 * queue. CountingDirector records frames and close requests, while SavingSource decides how a save
 * ends. Edits are made with TypingAction, whose effect and undoing show in the string typed.
 */
#include "app/WindowDirector.h"

#include "app/Canvas.h"
#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/Platform.h"
#include "app/View.h"
#include "app/Window.h"
#include "display/BlockableDisplayNode.h"
#include "display/DisplayNode.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/Error.h"
#include "foundation/OSException.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HeadlessWindowPeer.h"
#include "tests/actions/FakeActions.h"
#include "system/Preferences.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/RecordingAlerts.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document whose saves can fail, be refused or name it anew.
class SavingSource : public MemorySource {
public:
	SavingSource(const std::string& xml, bool closesOnSpace) : MemorySource(xml), closesOnSpace(closesOnSpace) {}
	// A save ends in one of three ways: it throws, it shows an error and answers false, or it
	// answers true. The title changes only in the last case, and only if titleAfterSave is set.
	bool Save() override
	{
		// Counted before the outcome is decided, so saves holds attempts, not successes: a refused
		// save still adds one, as the last case of ClosingADirtyDocumentAsks expects.
		saves++;
		if (failSaves)
			throw OSException("Couldn't save the document.", EIO);
		// The refusal raises its own alert, so a test that refuses saves keeps a RecordingAlerts
		// alive to receive it.
		if (refuseSaves)
			Error::ShowError("Refused.");
		else if (!titleAfterSave.empty())
			title = titleAfterSave;
		return !refuseSaves;
	}
	bool CanCloseOnSpacebar() override { return closesOnSpace; }
	void AttachedToDirector(DisplayDirector*) override { attachments++; }

	int attachments = 0;
	// A new document's first save names it after its file.
	std::string titleAfterSave;
	bool refuseSaves = false;
	bool failSaves = false;

private:
	bool closesOnSpace;
};

// Counts whole frames and what asks the window to close.
class CountingDirector : public WindowDirector {
public:
	using WindowDirector::WindowDirector;
	// Records the update's frame and then lets the real drawing run, so tests that read pixels can
	// use this director too. A region made of several rectangles still adds one entry.
	void DrawRegion(const BRegion& update) override
	{
		draws.push_back(update.Frame());
		WindowDirector::DrawRegion(update);
	}
	// The base method is not called, so the window stays open and the test can go on examining the
	// director after the request.
	void RequestClose() override { closeRequests++; }

	std::vector<Rectangle> draws;
	int closeRequests = 0;
};

// A window that is never shown: the test's thread plays the window's.
class WindowDirectorTest : public WindowFixture<CountingDirector> {
protected:
	// The window is closed here because typed still exists while this body runs. By the time the
	// base class's destructor runs, typed is already destroyed, although the actions given to the
	// director were built on it.
	~WindowDirectorTest() override { CloseWindow(); }

	// May be called again in one test after CloseWindow; source then points to the newest
	// document. Preferences that should affect the opening have to be set before this call.
	void Open(const std::string& xml, bool closesOnSpace = false)
	{
		source = OpenWindow(new SavingSource(xml, closesOnSpace));
	}
	// KeyDown receives only the key, so the modifiers are put on the view first. The default of 0
	// also clears those of the previous call: a plain z after Ctrl+S must not count as a command.
	void Key(string_slice key, int modifiers = 0)
	{
		view->SetCurModifiers(modifiers);
		director->KeyDown(key);
	}
	std::string Attribute(const char* name)
	{
		String value = source->GetDocument()->DocumentElement()->GetAttribute(name);
		return std::string(value.data(), value.length());
	}
	// The distance one page key or space moves the target: the height between the two vertical
	// margins, less the overlap that stays visible. It is computed from the current view and
	// margin, so it is valid only after Open and changes with either.
	int PageAmount() const { return view->Height() - 2 * director->GetVMargin() - WindowDirector::PageScrollOverlap; }

	SavingSource* source = nullptr;
	std::string typed;
};

}  // namespace

TEST_F(WindowDirectorTest, MarginsPlaceTheDocumentInTheView)
{
	Open(Paragraphs(3));
	EXPECT_EQ(director->GetHMargin(), WindowDirector::DefaultHMargin);
	EXPECT_EQ(director->DisplayWidth(), view->Width() - 2 * WindowDirector::DefaultHMargin);
	// With nothing scrolled, view and document coordinates differ by the margins alone: document
	// point (5, 7) lies at 5 + 60 = 65 and 7 + 60 = 67 in the view.
	EXPECT_EQ(director->DocRect(), Rectangle(60, 60, view->Width() - 60, view->Height() - 60));
	EXPECT_EQ(director->DocToView(BPoint(5, 7)), BPoint(65, 67));
	EXPECT_EQ(director->ViewToDoc(BPoint(65, 67)), BPoint(5, 7));
	EXPECT_EQ(director->DocToView(Rectangle(0, 0, 10, 10)), Rectangle(60, 60, 70, 70));
}

TEST_F(WindowDirectorTest, ScrollingShiftsTheCoordinates)
{
	Open(Paragraphs(40));
	ASSERT_GT(director->LastScrollPos(), 100);
	director->ScrollDocumentTo(100);
	// The view's y is the document's y less the scroll position plus the margin: 100 - 100 + 60 =
	// 60. The x coordinate is not affected by scrolling.
	EXPECT_EQ(director->DocToView(BPoint(0, 100)), BPoint(60, 60));
	EXPECT_EQ(director->ViewToDoc(Rectangle(60, 60, 70, 70)), Rectangle(0, 100, 10, 110));
	// Positions outside the document are clamped rather than rejected, to 0 at the top and to
	// LastScrollPos at the bottom.
	director->ScrollDocumentTo(-5);
	EXPECT_EQ(director->GetScrollPos(), 0);
	director->ScrollDocumentTo(1000000);
	EXPECT_EQ(director->GetScrollPos(), director->LastScrollPos());
	// The 120 is the top and bottom margins of 60 each. At the last position the document's end
	// therefore rests on the bottom margin, not on the edge of the view.
	EXPECT_EQ(director->LastScrollPos(), director->GetDocumentHeight() + 120 - view->Height());
}

TEST_F(WindowDirectorTest, MarginsStoredInTheDocumentAreHonouredEvenWhenZero)
{
	// A stored 0 is a real margin, so the text takes the view's full width. A preference of 0 is
	// treated differently and falls back to the default, see
	// PreferredMarginsApplyOnlyWhenAboveZero.
	Open("<html twk:h-margin='0' twk:v-margin='25' xmlns:twk='x'><body><p>x</p></body></html>");
	EXPECT_EQ(director->GetHMargin(), 0);
	EXPECT_EQ(director->GetVMargin(), 25);
	EXPECT_EQ(director->DisplayWidth(), view->Width());
}

TEST_F(WindowDirectorTest, ChangingTheHorizontalMarginLaysOutAgainAndIsStoredWithoutDirtying)
{
	Open(Paragraphs(10));
	int height = director->GetDocumentHeight();
	director->SetHMargin(140);
	EXPECT_EQ(director->DisplayWidth(), view->Width() - 280);
	EXPECT_GT(director->GetDocumentHeight(), height) << "narrower lines make more of them";
	director->SetVMargin(10);
	Element* root = source->GetDocument()->DocumentElement();
	EXPECT_EQ(std::string(root->GetAttribute("twk:h-margin").data(), root->GetAttribute("twk:h-margin").length()),
	          "140");
	EXPECT_EQ(std::string(root->GetAttribute("twk:v-margin").data(), root->GetAttribute("twk:v-margin").length()),
	          "10");
	EXPECT_FALSE(root->GetAttribute("xmlns:twk").empty()) << "the window never moved, yet the prefix is declared";
	// Margins are written into the document as attributes, yet that must not count as an edit, or
	// changing the view would lead to a question about unsaved changes on closing.
	EXPECT_FALSE(director->IsDirty());
}

TEST_F(WindowDirectorTest, ACycleDrawsTheWholeViewOnceAndARequestOutsideDrawsJustItself)
{
	Open(Paragraphs(10));
	director->draws.clear();
	{
		// Requests made while a cycle is open are collected, and the drawing happens when the
		// outermost one ends. The inner cycle's end must draw nothing, so the two requests and the
		// margin change give a single frame of the whole view.
		DisplayDirector::RefreshCycle outer(director.get());
		director->RefreshDocAfter(20);
		{
			DisplayDirector::RefreshCycle inner(director.get());
			director->RefreshViewRect(Rectangle(0, 0, 5, 5));
		}
		director->SetVMargin(40);
	}
	ASSERT_EQ(director->draws.size(), 1u);
	EXPECT_EQ(director->draws[0], view->Bounds());

	director->RefreshViewRect(Rectangle(10, 10, 20, 20));
	ASSERT_EQ(director->draws.size(), 2u);
	EXPECT_EQ(director->draws[1], Rectangle(10, 10, 20, 20));
}

TEST_F(WindowDirectorTest, EachScrollStepDrawsOneFrameAndTheScrollEndsOnItsTarget)
{
	Open(Paragraphs(40));
	director->SetScrollTarget(200);
	// Cleared after the target is set, so that only frames drawn by the steps below are counted
	// and can be compared with their number.
	director->draws.clear();
	int lastPos = director->GetScrollPos();
	int steps = 0;
	// The limit ends the loop if the target is never reached; the check of the position after it
	// then fails instead of the test hanging.
	while (director->GetScrollPos() != 200 && steps < 100000) {
		director->ScrollMessageReceived();
		ASSERT_GE(director->GetScrollPos(), lastPos) << "a scroll down never moves up";
		lastPos = director->GetScrollPos();
		steps++;
	}
	EXPECT_EQ(director->GetScrollPos(), 200);
	EXPECT_EQ((int) director->draws.size(), steps);
	EXPECT_FALSE(director->DoScrollStep()) << "nothing more once the target is reached";
}

TEST_F(WindowDirectorTest, PageKeysAddUpWhileTheScrollRuns)
{
	Open(Paragraphs(60));
	ASSERT_GT(director->LastScrollPos(), 2 * PageAmount());
	Key(Keys::PageDownKey);
	director->ScrollMessageReceived();
	Key(Keys::PageDownKey);
	EXPECT_EQ(director->GetScrollTarget(), 2 * PageAmount()) << "the target, not the position, moves a page";
	// Jumps close to the target to save steps. Setting the position this way leaves the target
	// alone, which is why RunScroll still ends two pages down.
	director->ScrollDocumentTo(2 * PageAmount() - 10);
	RunScroll();
	EXPECT_EQ(director->GetScrollPos(), 2 * PageAmount());
	// Both keys act on the target before any step runs: two pages less one page plus one arrow
	// amount. The up arrow after them takes the arrow amount off again and leaves exactly one
	// page.
	Key(Keys::PageUpKey);
	Key(Keys::DownArrowKey);
	EXPECT_EQ(director->GetScrollTarget(), PageAmount() + WindowDirector::ArrowScrollAmount);
	Key(Keys::UpArrowKey);
	EXPECT_EQ(director->GetScrollTarget(), PageAmount());
}

TEST_F(WindowDirectorTest, HomeAndEndStopAtTheEndsOfTheDocument)
{
	Open(Paragraphs(40));
	// Start near each end: the steps near the end are what matters.
	director->ScrollDocumentTo(director->LastScrollPos() - 40);
	Key(Keys::EndKey);
	// The End key aims past the end, at one and a half times the document's height: 1500 for a
	// height of 1000. The scroll stops at the last position and the target is then pulled back to
	// it, so later keys count from where the document really stands.
	EXPECT_EQ(director->GetScrollTarget(), (int) (1.5f * (float) director->GetDocumentHeight()));
	RunScroll();
	EXPECT_EQ(director->GetScrollPos(), director->LastScrollPos());
	EXPECT_EQ(director->GetScrollTarget(), director->LastScrollPos());
	director->ScrollDocumentTo(40);
	Key(Keys::HomeKey);
	// The Home key mirrors this above the top: a height of 1000 gives a target of -500, which
	// becomes 0 once the scroll has stopped there.
	EXPECT_EQ(director->GetScrollTarget(), (int) (-0.5f * (float) director->GetDocumentHeight()));
	RunScroll();
	EXPECT_EQ(director->GetScrollPos(), 0);
	EXPECT_EQ(director->GetScrollTarget(), 0);
}

TEST_F(WindowDirectorTest, ShortScrollsLeaveEitherEndOfTheDocument)
{
	// The first step of a short scroll is half a pixel, which rounds back
	// to where the scroll started: at an end of the document that is no
	// reason to stop.
	Open(Paragraphs(40));
	int last = director->LastScrollPos();
	ASSERT_GT(last, 2 * WindowDirector::ArrowScrollAmount);
	struct Case {
		const char* name;
		int start;
		string_slice key;
		int end;
	} cases[] = {
		{"up arrow at the end", last, Keys::UpArrowKey, last - WindowDirector::ArrowScrollAmount},
		{"down arrow at the top", 0, Keys::DownArrowKey, WindowDirector::ArrowScrollAmount},
		{"down arrow at the end", last, Keys::DownArrowKey, last},
		{"up arrow at the top", 0, Keys::UpArrowKey, 0},
	};
	for (const Case& c : cases) {
		director->ScrollDocumentTo(c.start);
		// Keys add to the target, not to the position, so both are set to the start. Otherwise the
		// target left by the previous case would be carried into this one.
		director->SetScrollTarget((float) c.start);
		RunScroll();
		Key(c.key);
		RunScroll();
		EXPECT_EQ(director->GetScrollPos(), c.end) << c.name;
		EXPECT_EQ(director->GetScrollTarget(), c.end) << c.name;
	}
}

TEST_F(WindowDirectorTest, AShortDocumentDoesNotScroll)
{
	Open("<html><body><p>Short.</p></body></html>");
	EXPECT_EQ(director->LastScrollPos(), 0);
	Key(Keys::PageDownKey);
	RunScroll();
	EXPECT_EQ(director->GetScrollPos(), 0);
	// The target has to return to 0 as well; if it stayed a page down, the next key would start
	// counting from there.
	EXPECT_EQ(director->GetScrollTarget(), 0);
}

TEST_F(WindowDirectorTest, SpaceScrollsAPageAndClosesAtTheEndWhereTheSourceAllows)
{
	Open(Paragraphs(40), true);
	Key(" ");
	EXPECT_EQ(director->GetScrollTarget(), PageAmount());
	EXPECT_EQ(director->closeRequests, 0);
	// Whether space closes the window depends on standing at the end of the document. The first
	// space was pressed at the top and only scrolled.
	director->ScrollDocumentTo(director->LastScrollPos());
	Key(" ");
	EXPECT_EQ(director->closeRequests, 1);
}

TEST_F(WindowDirectorTest, SpaceAtTheEndOfADocumentThatStaysOpenScrollsOn)
{
	Open(Paragraphs(40), false);
	director->ScrollDocumentTo(director->LastScrollPos());
	Key(" ");
	EXPECT_EQ(director->closeRequests, 0);
}

TEST_F(WindowDirectorTest, EditingKeysUndoRedoAndSave)
{
	Open(Paragraphs(1));
	director->DoAction(new TypingAction(typed, "a"));
	// Escape undoes and Shift+Escape redoes, just as Ctrl+Z and Shift+Ctrl+Z do below; typed goes
	// from "a" to empty and back once for each pair.
	Key(Keys::EscKey);
	EXPECT_EQ(typed, "");
	Key(Keys::EscKey, Keys::shiftModifier);
	EXPECT_EQ(typed, "a");
	Key("z", Keys::commandModifier);
	EXPECT_EQ(typed, "");
	Key("Z", Keys::commandModifier | Keys::shiftModifier);
	EXPECT_EQ(typed, "a");
	Key("s", Keys::commandModifier);
	EXPECT_EQ(source->saves, 1);
	EXPECT_FALSE(director->IsDirty());
	Key("z");
	EXPECT_EQ(typed, "a") << "a plain letter is not a command";
}

// Only Ctrl+S saves, whatever the letter's case; Shift+Ctrl+S is kept for
// saving under another name.
TEST_F(WindowDirectorTest, ShiftCtrlSDoesNotSave)
{
	Open(Paragraphs(1));
	director->DoAction(new TypingAction(typed, "a"));
	for (const char* key : {"S", "s"})
		Key(key, Keys::commandModifier | Keys::shiftModifier);
	EXPECT_EQ(source->saves, 0);
	EXPECT_TRUE(director->IsDirty());
	Key("S", Keys::commandModifier);
	EXPECT_EQ(source->saves, 1);
	EXPECT_FALSE(director->IsDirty());
}

// The window's title follows the document's once a save has named it, and
// stays when a save is refused.
TEST_F(WindowDirectorTest, TheWindowTitleFollowsTheSavedFile)
{
	Open(Paragraphs(1));
	source->title = "New Document";
	window->SetTitle("New Document");
	source->titleAfterSave = "Plans.xhtml";
	// The refused save comes first, with the new name already prepared, to show that the window's
	// title waits for a save that succeeds.
	source->refuseSaves = true;
	RecordingAlerts alerts;
	director->Save();
	EXPECT_EQ(window->Title(), "New Document");
	source->refuseSaves = false;
	director->Save();
	EXPECT_EQ(window->Title(), "Plans.xhtml");
}

TEST_F(WindowDirectorTest, PreferredMarginsApplyOnlyWhenAboveZero)
{
	// Set before Open, since the director takes its margins from the preferences while opening.
	// The 0 gives way to the default and the 30 is used.
	Prefs()->SetInt32Pref("h-margin", 0);
	Prefs()->SetInt32Pref("v-margin", 30);
	Open(Paragraphs(1));
	EXPECT_EQ(director->GetHMargin(), WindowDirector::DefaultHMargin);
	EXPECT_EQ(director->GetVMargin(), 30);
}

TEST_F(WindowDirectorTest, TheStoredFrameSetsTheWindowAndAWidthAloneKeepsTheLeft)
{
	Open("<html twk:wind-width='300' twk:wind-top='20' twk:wind-height='200' "
	     "xmlns:twk='urn:x-tarnwick:window'><body/></html>");
	// No left edge is stored, so the window keeps its own, 100. The right edge is 100 + 300 = 400
	// and the bottom 20 + 200 = 220.
	EXPECT_EQ(window->Frame(), Rectangle(100, 20, 400, 220));
	EXPECT_EQ(view->Width(), 300);
	EXPECT_EQ(director->DisplayWidth(), 300 - 2 * WindowDirector::DefaultHMargin);
}

TEST_F(WindowDirectorTest, MovingTheWindowStoresItsFrameWithoutDirtyingTheDocument)
{
	Open(Paragraphs(1));
	director->SetVMargin(20);
	// The fractional left edge shows how values are cut: 10.7 is stored as 10, not 11. The width
	// comes from the uncut edges, 410 - 10.7 = 399.3, and is stored as 399; taken from the cut
	// left edge it would be 400.
	director->FrameChanged(Rectangle(10.7f, 20.0f, 410.0f, 320.0f));
	EXPECT_EQ(Attribute("xmlns:twk"), WindowDirector::frameNamespace);
	EXPECT_EQ(Attribute("twk:wind-left"), "10");
	EXPECT_EQ(Attribute("twk:wind-top"), "20");
	EXPECT_EQ(Attribute("twk:wind-width"), "399");
	EXPECT_EQ(Attribute("twk:wind-height"), "300");
	EXPECT_EQ(Attribute("twk:h-margin"), "60");
	EXPECT_EQ(Attribute("twk:v-margin"), "20");
	EXPECT_FALSE(director->IsDirty());
}

TEST_F(WindowDirectorTest, SavePositionKeepsTheFrameAndMarginsAsPreferences)
{
	Open(Paragraphs(1));
	director->SetHMargin(44);
	StyleScriptable caller;
	EXPECT_EQ(std::string(director->FunctionCall("actionAllowed", "SavePosition()", &caller).data()), "true");
	director->FunctionCall("SavePosition", "", &caller);
	EXPECT_EQ(Prefs()->GetRectPref("defaultWindFrame"), window->Frame());
	EXPECT_EQ(Prefs()->GetInt32Pref("h-margin"), 44);
	EXPECT_EQ(Prefs()->GetInt32Pref("v-margin"), WindowDirector::DefaultVMargin);
	// Other actions are still answered by the document's director.
	EXPECT_TRUE(director->FunctionCall("actionAllowed", "Undo()", &caller).empty());
}

TEST_F(WindowDirectorTest, ADocActionRunsItsExpression)
{
	Open(Paragraphs(1));
	director->DoAction(new TypingAction(typed, "a"));
	director->DoDocAction("Undo()");
	EXPECT_EQ(typed, "");
}

TEST_F(WindowDirectorTest, ClosingACleanDocumentAsksNothing)
{
	RecordingAlerts alerts;
	Open(Paragraphs(1));
	EXPECT_TRUE(director->CloseRequested());
	EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(WindowDirectorTest, ClosingADirtyDocumentAsks)
{
	struct Case {
		int answer;
		bool refuseSave;
		bool closes;
		int saves;
	};
	// In order: Cancel keeps the window open, Don't Save closes without saving, Save saves and
	// closes, and a refused Save counts as an attempt but keeps the window open so the edit is not
	// lost.
	for (const Case& c :
	     {Case{0, false, false, 0}, Case{1, false, true, 0}, Case{2, false, true, 1}, Case{2, true, false, 1}}) {
		RecordingAlerts alerts;
		alerts.Answer(c.answer);
		CloseWindow();
		Open(Paragraphs(1));
		source->refuseSaves = c.refuseSave;
		director->DoAction(new TypingAction(typed, "a"));
		EXPECT_EQ(director->CloseRequested(), c.closes) << "answer " << c.answer;
		EXPECT_EQ(source->saves, c.saves) << "answer " << c.answer;
		// At least one rather than exactly one, because the refused save adds its own error alert
		// after the question.
		ASSERT_GE(alerts.alerts.size(), 1u);
		EXPECT_EQ(alerts.alerts[0].text, "\"memory\" has unsaved changes.  Close it anyway?");
		EXPECT_EQ(alerts.alerts[0].buttons, (std::vector<std::string>{"Cancel", "Don\u2019t Save", "Save"}));
		// Only a save that succeeded cleans the document. After Don't Save it is still dirty even
		// though the window may close.
		EXPECT_EQ(director->IsDirty(), c.answer != 2 || c.refuseSave) << "answer " << c.answer;
	}
}

TEST_F(WindowDirectorTest, AFrameReachesTheWindowWithTheDocumentInsideTheMargins)
{
	Open(Paragraphs(3));
	director->RefreshAll();
	Canvas& front = HeadlessPlatform::PeerOf(window).FrontBuffer();
	// Sampled inside the margin, where no text is drawn, so any pixel of another colour counts as
	// ink. The areas checked below stop at 55, a few pixels short of the margin's edge at 60.
	rgb_color paper = front.PixelAt(5, 5);
	auto inked = [&](int left, int top, int right, int bottom) {
		for (int y = top; y <= bottom; y++) {
			for (int x = left; x <= right; x++) {
				rgb_color pixel = front.PixelAt(x, y);
				if (pixel.red != paper.red || pixel.green != paper.green || pixel.blue != paper.blue)
					return true;
			}
		}
		return false;
	};
	EXPECT_TRUE(inked(60, 60, 200, 90)) << "the first lines of text";
	EXPECT_FALSE(inked(0, 0, 399, 55)) << "the top margin";
	EXPECT_FALSE(inked(0, 0, 55, 299)) << "the left margin";
	EXPECT_GE(director->LastDrawTime(), 0);
}

TEST_F(WindowDirectorTest, ANewRootElementIsShownUnderItsOwnStylesheetWithoutTellingTheSourceAgain)
{
	// The source is told once, when its window's director exists: it may
	// place the first selection then, which must not happen again in the
	// middle of the edit that replaced the root.
	Open(Paragraphs(3));
	EXPECT_EQ(source->attachments, 1);
	EditStylesheet* before = director->GetStylesheet();
	Document* document = source->GetDocument();
	Element* fresh = Document::CreateElement("article");
	fresh->AppendChild(Document::CreateTextNode("A new root."));
	// ReplaceChild hands back the root it took out, which the test then has to delete; the new
	// root now belongs to the document.
	delete document->ReplaceChild(fresh, document->DocumentElement());
	ASSERT_NE(director->GetDocDisplayNode(), nullptr);
	EXPECT_EQ(director->DisplayNodeFor(fresh, false)->Parent(), director->GetDocDisplayNode());
	EXPECT_NE(director->GetStylesheet(), before);
	EXPECT_EQ(source->attachments, 1);
}

TEST_F(WindowDirectorTest, AtMostOneScrollMessageIsOnItsWay)
{
	Open(Paragraphs(40));
	Key(Keys::PageDownKey);
	Key(Keys::PageDownKey);
	Key(Keys::DownArrowKey);
	EXPECT_EQ(window->CountQueued(), 1);
	director->ScrollMessageReceived();
	// The test plays the queue itself, so the first message is still there.
	EXPECT_EQ(window->CountQueued(), 2) << "the step sent the next one";
}

TEST_F(WindowDirectorTest, AWiderWindowLaysOutAgainAndTheBitmapNeverShrinks)
{
	Open(Paragraphs(10));
	int height = director->GetDocumentHeight();
	window->ResizeTo(599, 299);
	director->ScreenChanged();
	EXPECT_EQ(director->DisplayWidth(), 599 - 2 * WindowDirector::DefaultHMargin);
	EXPECT_LT(director->GetDocumentHeight(), height);
	// The drawing bitmap grows with the window to 599 and keeps that width when the window narrows
	// again, while the layout follows the view both ways.
	EXPECT_EQ(director->DrawingView()->Width(), 599);

	window->ResizeTo(399, 299);
	director->ScreenChanged();
	EXPECT_EQ(director->GetDocumentHeight(), height);
	EXPECT_EQ(director->DrawingView()->Width(), 599);
}

TEST_F(WindowDirectorTest, ANarrowedWindowWidenedBackToItsFirstWidthLaysOutAgain)
{
	// Widened back, the view is as wide as the bitmap that never shrank.
	Open(Paragraphs(10));
	int height = director->GetDocumentHeight();
	window->ResizeTo(299, 299);
	director->ScreenChanged();
	EXPECT_GT(director->GetDocumentHeight(), height);
	window->ResizeTo(399, 299);
	director->ScreenChanged();
	// The bitmap is 399 wide throughout, so its width alone cannot tell that the view changed. The
	// layout has to be compared with the width it was last made for, or the text would keep the
	// line breaks of the 299 window.
	EXPECT_EQ(director->DrawingView()->Width(), 399);
	EXPECT_EQ(director->GetDocumentHeight(), height);
}

TEST_F(WindowDirectorTest, ALineCrossingTheTopMarginIsDrawnCutAtTheMarginsEdge)
{
	Open(Paragraphs(40));
	DisplayNode* body = director->GetDocDisplayNode()->FirstChild()->FirstChild();
	BlockableDisplayNode* paragraph = body->FirstChild()->AsBlockableDisplayNode();
	// Half the paragraph's first line scrolled above the document area.
	director->ScrollDocumentTo(paragraph->Top() + 9);
	director->RefreshAll();
	Canvas& pixels = HeadlessPlatform::PeerOf(window).FrontBuffer();
	int margin = director->GetVMargin();
	auto inkedRow = [&](int y) {
		for (int x = margin; x < view->Width() - margin; ++x) {
			// Dark enough to be text rather than paper; the red channel is enough for dark text on
			// a light ground. The vertical margin also bounds the columns, which works because
			// both margins have the same default.
			if (pixels.PixelAt(x, y).red < 128)
				return true;
		}
		return false;
	};
	bool inkBelowTheEdge = false;
	for (int y = margin; y < margin + 6; ++y)
		inkBelowTheEdge = inkBelowTheEdge || inkedRow(y);
	EXPECT_TRUE(inkBelowTheEdge) << "the lower half of the line shows";
	// Twelve rows are checked although the paragraph starts only nine pixels above the edge, so
	// the whole part that was scrolled out is covered.
	for (int y = margin - 12; y < margin; ++y)
		EXPECT_FALSE(inkedRow(y)) << "nothing of it in the margin, row " << y;
}

TEST_F(WindowDirectorTest, AFailedSaveFromTheKeyboardIsShownAndTheDocumentStaysDirty)
{
	RecordingAlerts alerts;
	Open(Paragraphs(1));
	source->failSaves = true;
	director->DoAction(new TypingAction(typed, "a"));
	Key("s", Keys::commandModifier);
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_NE(alerts.alerts[0].text.find("Couldn't save the document."), std::string::npos) << alerts.alerts[0].text;
	EXPECT_NE(alerts.alerts[0].text.find("still open, unsaved"), std::string::npos) << alerts.alerts[0].text;
	EXPECT_TRUE(director->IsDirty());
	// The exception passes through whatever cycle the key opened. If one stayed open, later
	// refresh requests would be collected and never drawn.
	EXPECT_FALSE(director->InRefreshCycle());
}

TEST_F(WindowDirectorTest, FrameTimesAreMeasuredBetweenCompleteFramesWhileScrolling)
{
	Open(Paragraphs(40));
	director->SetScrollTarget(300);
	director->ScrollMessageReceived();
	// A frame time is the span between two frames, so a single step cannot give one. The copying
	// time below may be too short to measure and is allowed to be 0.
	director->ScrollMessageReceived();
	EXPECT_GT(director->LastScrollFrameTime(), 0);
	EXPECT_GE(director->LastBlitTime(), 0);
}

TEST_F(WindowDirectorTest, ArrowScrollsEndFarDownADocumentTallerThanAFloatCounts)
{
	// 700,000 lines of preformatted text: past 2^23 pixels a float steps
	// by whole pixels and the half-pixel steps of a short scroll were lost.
	Open("<html><body><pre>" + std::string(700000, '\n') + "</pre></body></html>");
	int last = director->LastScrollPos();
	// Makes sure the document really reaches the range in question, 2^23 being 8,388,608; the
	// extra 1000 keeps the positions near the end past that point as well.
	ASSERT_GT(last, (1 << 23) + 1000);
	director->ScrollDocumentTo(last);
	// Position and target both start at the end, so the up arrow begins a short scroll of its own
	// instead of continuing an older one.
	director->SetScrollTarget((float) last);
	RunScroll();
	Key(Keys::UpArrowKey);
	RunScroll();
	EXPECT_EQ(director->GetScrollPos(), last - WindowDirector::ArrowScrollAmount);
	Key(Keys::DownArrowKey);
	RunScroll();
	EXPECT_EQ(director->GetScrollPos(), last);
}
