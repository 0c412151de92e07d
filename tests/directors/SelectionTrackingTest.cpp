/*
 * Tests how a window director handles presses, drags, keys, the clipboard and drawing around its
 * selection, drop destination and hotspot. A scripted pointer feeds the tracking loop, a scripted
 * root answers its searches, and the fakes log what happens to them. Tests then check the order of
 * log lines, the objects still alive and the state of the director. Replaced selections may be
 * parked until the director clears them, so several tests look closely at when a destructor line
 * appears.
 */
#include "ScriptedPointer.h"
#include "SelectionFakes.h"

#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/Platform.h"
#include "app/View.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "dom/DOMException.h"
#include "dom/Document.h"
#include "foundation/InternalException.h"
#include "platform/HeadlessPlatform.h"
#include "system/System.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/StringPrinting.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window director whose tree answers the searches from the test.
class TrackingDirector : public WindowDirector {
public:
	using WindowDirector::WindowDirector;

	// Swaps the tree of the open document for one with a scripted root. The returned pointer is
	// for setting the search functions; the caller does not delete it.
	ScriptedRoot* UseScriptedRoot(FakeLog& log)
	{
		// The old nodes go before the new root is made, and the setup comes last so that it works
		// with the new root.
		ClearDisplayNodes();
		auto* root = new ScriptedRoot(GetDocSource()->GetDocument(), this, log);
		SetupDisplayNodes();
		return root;
	}
};

// Starts each test with a window on a short document. Tests that need scrolling call Open again
// with 40 paragraphs.
class SelectionTrackingTest : public WindowFixture<TrackingDirector, ScriptedPlatform> {
protected:
	SelectionTrackingTest() { Open(Paragraphs(3)); }
	~SelectionTrackingTest() override
	{
		// The fakes write to log as they are destroyed, and log is a member of this class, so it
		// would be gone before the base class let go of the director. The count also means nothing
		// until the director has released them.
		director.reset();
		EXPECT_EQ(log.alive, 0) << "every selection, destination and hotspot goes with its director";
	}

	void Open(const std::string& xml)
	{
		OpenWindow(new MemorySource(xml));
		// Opening again makes a new root, so search functions set on the earlier one do not carry
		// over and have to be set after Open.
		root = director->UseScriptedRoot(log);
	}

	// Selects a new fake selection with document bounds.
	FakeSelection* Select(const std::string& name, Rectangle bounds)
	{
		// The director takes the selection over. The returned pointer is for setting up the fake
		// and is good only until the director deletes it.
		auto* selection = new FakeSelection(log, name, bounds);
		director->SetSelection(selection);
		return selection;
	}
	// Presses at the view point, moves through the points holding the
	// button, and releases at the last of them.
	void Click(BPoint at, std::vector<BPoint> moves = {}, int modifiers = 0, int clicks = 1, bool tracks = true)
	{
		// MouseButtons moves on before it answers, so the first look already gives the second
		// step. A click with one move has three steps: pressed at the start, pressed at the move,
		// released at the move.
		std::vector<ScriptedPeer::Step> steps{{at, Keys::primaryButton}};
		for (BPoint point : moves)
			steps.push_back({point, Keys::primaryButton});
		// The release repeats the last point, so it adds no new position to the track.
		steps.push_back({moves.empty() ? at : moves.back(), 0});
		platform.peer->Play(steps);
		// MouseDown takes only a point, so the modifiers and the click count have to be on the
		// view before it is called.
		view->SetCurModifiers(modifiers);
		view->SetCurClicks(clicks);
		director->MouseDown((int) at.x, (int) at.y);
		// The check works both ways: with tracks false, a press that reads the script to its end
		// fails the test.
		EXPECT_EQ(platform.peer->PlayedOut(), tracks) << "a tracking loop runs until the button is up";
		// Otherwise the last step would go on answering for the pointer after the click.
		platform.peer->Stop();
	}
	// View coordinates of a document point.
	BPoint View(float x, float y) { return director->DocToView(BPoint(x, y)); }

	FakeLog log;
	ScriptedRoot* root = nullptr;
};

}  // namespace

TEST_F(SelectionTrackingTest, AClickOnTheHotspotCallsClickedAndNothingElse)
{
	// Finds a link for x below 50 and nothing to the right of that.
	root->hotspotAt = [&](int x, int y) {
		return x < 50 ? new FakeHotspot(log, "link", Rectangle(0, 0, 49, 20)) : nullptr;
	};
	// The caret lies under the link, so the press below could also act on the selection.
	Select("caret", Rectangle(0, 0, 30, 20));
	EXPECT_TRUE(director->UpdateHotspot(View(10, 5)));
	ASSERT_NE(director->GetHotspot(), nullptr);
	EXPECT_TRUE(log.Has("find hotspot at 10,5"));
	log.lines.clear();
	EXPECT_TRUE(director->UpdateHotspot(View(20, 6))) << "the pointer is still on it";
	EXPECT_TRUE(log.lines.empty()) << "no new search while the pointer stays on the hotspot";

	// Shift or a double click would extend or promote the caret. The exact list of two lines shows
	// that the hotspot takes the press before either can happen.
	Click(View(20, 6), {View(200, 100)}, Keys::shiftModifier, 2, false);
	EXPECT_EQ(log.lines, std::vector<std::string>({"clicked link", "click done link"}));
	EXPECT_EQ(director->GetSelection()->Bounds(), Rectangle(0, 0, 30, 20));

	// The point is off the link and the search there finds nothing, so the old hotspot is dropped
	// with no new one in its place.
	EXPECT_FALSE(director->UpdateHotspot(View(100, 5)));
	EXPECT_EQ(director->GetHotspot(), nullptr);
	EXPECT_TRUE(log.Has("~link"));
}

TEST_F(SelectionTrackingTest, ShiftClickExtendsEvenOnTheSelection)
{
	FakeSelection* anchor = Select("anchor", Rectangle(0, 0, 30, 20));
	// Each extension makes a new range from 0,0 to the pointer, so the final bounds tell which
	// point was used last.
	anchor->extended = [&](BPoint p) {
		return new FakeSelection(log, "range to " + PointText(p), Rectangle(0.0f, 0.0f, p.x, p.y));
	};
	// The press is inside the anchor, where one without shift could begin a drag.
	Click(View(10, 10), {View(100, 40)}, Keys::shiftModifier);
	EXPECT_TRUE(log.Has("extend anchor to 10,10"));
	EXPECT_TRUE(log.Has("extend anchor to 100,40"));
	EXPECT_EQ(director->GetSelection()->Bounds(), Rectangle(0, 0, 100, 40));
	EXPECT_EQ(log.IndexOf("find destination at 100,40"), -1) << "no drag";
	EXPECT_TRUE(log.Has("~anchor")) << "the anchor goes once it is no longer current";
}

TEST_F(SelectionTrackingTest, ADoubleClickOnTheSelectionPromotesItThenExtendsThePromotedOne)
{
	FakeSelection* caret = Select("caret", Rectangle(0, 0, 30, 20));
	caret->promoted = [&] { return new FakeSelection(log, "word", Rectangle(0, 0, 60, 20)); };
	// The press promotes the caret, and the move to 12,10 then has to reach the word instead.
	Click(View(10, 10), {View(12, 10)}, 0, 2);
	EXPECT_TRUE(log.Has("promote caret in cycle"));
	EXPECT_TRUE(log.Has("extend word to 12,10"));
	EXPECT_FALSE(log.Has("extend caret to 12,10"));
	EXPECT_EQ(log.IndexOf("find destination at 12,10"), -1) << "a double click does not drag";
	// The word has no extended function, so ExtendTo returns the word itself and its bounds stay
	// as they were.
	EXPECT_EQ(director->GetSelection()->Bounds(), Rectangle(0, 0, 60, 20));
}

TEST_F(SelectionTrackingTest, AClickOutsideTheDocumentAreaClearsTheSelection)
{
	Select("caret", Rectangle(0, 0, 30, 20));
	// These are plain view coordinates, not document points passed through View, so the press
	// lands in the margin.
	Click(BPoint(10, 10), {BPoint(15, 10)}, 0, 1, false);
	EXPECT_EQ(director->GetSelection(), nullptr);
	// The document starts at 60,60 in the view, so a search at 10,10 would have been logged as 10
	// - 60 = -50 in both directions.
	EXPECT_EQ(log.IndexOf("find selection at -50,-50"), -1) << "the margin is not searched";
	// A replaced selection may stay parked for a while; this call makes sure that its destructor
	// has run.
	director->ClearDeletedSelections();
	EXPECT_TRUE(log.Has("~caret"));
}

TEST_F(SelectionTrackingTest, PressingAndDraggingSetsTheSelectionUnderThePointerAndClearsReplacedOnesAfterEachPass)
{
	// Names each selection after its x, so the log shows which pass made it.
	root->selectionAt = [&](int x, int y) {
		return new FakeSelection(log, "at " + std::to_string(x),
		                         Rectangle((float) x, (float) y, (float) x + 1, (float) y + 10));
	};
	// Gives three passes, at x 10, 20 and 30, each of which replaces the selection of the one
	// before.
	Click(View(10, 5), {View(20, 5), View(30, 5)});
	EXPECT_EQ(director->GetSelection()->Bounds().left, 30);
	// Each replaced selection is gone once its pass has drawn the new one,
	// before the next search.
	int second = log.IndexOf("find selection at 20,5");
	int third = log.IndexOf("find selection at 30,5");
	ASSERT_GE(second, 0);
	// The line is "draw", the name "at 20" and the origin 60,60, which is where document point 0,0
	// lies in the view.
	EXPECT_GT(log.IndexOf("~at 10"), log.IndexOf("draw at 20 at 60,60"));
	EXPECT_LT(log.IndexOf("~at 10"), third);
	EXPECT_GT(log.IndexOf("~at 20"), log.IndexOf("draw at 30 at 60,60"));
	EXPECT_FALSE(log.Has("~at 30"));
	// Only "at 30", the current selection, is left; the other two have been deleted.
	EXPECT_EQ(log.alive, 1);
}

TEST_F(SelectionTrackingTest, AQuickClickWhoseReleaseIsAlreadyReadStillSelects)
{
	root->selectionAt = [&](int x, int y) { return new FakeSelection(log, "found", Rectangle(0, 0, 5, 5)); };
	// The only step already has the button up. A loop that looked at the button before its first
	// search would select nothing. Click is not used because its script begins with the button
	// held.
	platform.peer->Play({{View(10, 5), 0}});
	view->SetCurClicks(1);
	director->MouseDown((int) View(10, 5).x, (int) View(10, 5).y);
	platform.peer->Stop();
	ASSERT_NE(director->GetSelection(), nullptr);
	EXPECT_TRUE(log.Has("find selection at 10,5"));
}

TEST_F(SelectionTrackingTest, ExtendingKeepsTheAnchorToTheEndAndDropsEachReplacedRangeAtOnce)
{
	FakeSelection* anchor = Select("anchor", Rectangle(0, 0, 30, 20));
	// Left of x 30 the anchor returns itself, as when a range shrinks back onto it; elsewhere it
	// makes a new range.
	anchor->extended = [&](BPoint p) -> Selection* {
		if (p.x < 30)
			return anchor;
		return new FakeSelection(log, "to " + std::to_string((int) p.x), Rectangle(0.0f, 0.0f, p.x, 20.0f));
	};
	// The passes give "to 100", "to 200", the anchor itself and "to 150", so both a change of
	// range and a return to the anchor are covered.
	Click(View(100, 10), {View(200, 10), View(10, 10), View(150, 10)}, Keys::shiftModifier);
	// Every pass asks the anchor, which therefore lived to the end.
	EXPECT_TRUE(log.Has("extend anchor to 150,10"));
	// The distance of one line means that nothing was logged between the new extension and the
	// deletion, not even a draw. A parked range would go later.
	EXPECT_EQ(log.IndexOf("~to 100"), log.IndexOf("extend anchor to 200,10") + 1) << "replaced at once, not parked";
	EXPECT_EQ(log.IndexOf("~to 200"), log.IndexOf("extend anchor to 10,10") + 1) << "dropped when the anchor came back";
	// The anchor is asked again on the last pass, so deleting it when the first range replaced it
	// would leave that pass with a dangling pointer.
	EXPECT_GT(log.IndexOf("~anchor"), log.IndexOf("extend anchor to 150,10"));
	EXPECT_EQ(director->GetSelection()->Bounds().right, 150);
	// Both the anchor and the earlier ranges are gone; "to 150" is the one left.
	EXPECT_EQ(log.alive, 1);

	// Ending on the anchor keeps it.
	log.lines.clear();
	FakeSelection* again = Select("again", Rectangle(0, 0, 30, 20));
	again->extended = [&](BPoint p) -> Selection* {
		return p.x < 30 ? again : new FakeSelection(log, "far", Rectangle(0.0f, 0.0f, p.x, 20.0f));
	};
	// The first pass gives "far" and the second gives the anchor back, so the range must be
	// dropped and the anchor must not be.
	Click(View(100, 10), {View(10, 10)}, Keys::shiftModifier);
	EXPECT_EQ(director->GetSelection(), again);
	EXPECT_TRUE(log.Has("~far"));
}

TEST_F(SelectionTrackingTest, DroppingMovesOrWithTheOptionKeyCopies)
{
	struct Case {
		int modifiers;
		const char* performed;
	};
	for (const Case& c : {Case{0, "do move to spot"}, Case{Keys::optionModifier, "do copy to spot"}}) {
		// Both rounds share one director. Dropping the last selection and clearing the parked ones
		// brings the count back to zero, so the check at the end of the round can expect exactly
		// one.
		director->SetSelection(nullptr);
		director->ClearDeletedSelections();
		log.lines.clear();
		FakeSelection* dragged = Select("dragged", Rectangle(0, 0, 30, 20));
		root->destinationAt = [&](Selection* selection, int x, int y) {
			// The search has to be given the selection being dragged, since the destination is
			// built for it.
			EXPECT_EQ(selection, dragged);
			return new FakeDestination(log, selection, "spot",
			                           Rectangle((float) x, (float) y, (float) x + 5, (float) y + 5));
		};
		// Modifiers are the only difference between the rounds: none asks the destination for its
		// move action, the option key for its copy action.
		Click(View(10, 10), {View(100, 50), View(120, 50)}, c.modifiers);
		EXPECT_TRUE(log.Has("find destination at 100,50"));
		EXPECT_TRUE(log.Has(c.performed)) << c.performed;
		EXPECT_EQ(director->GetDestination(), nullptr);
		EXPECT_TRUE(director->CanUndo());
		// Each new spot replaced the one before at once; the last went at the drop.
		EXPECT_EQ(log.alive, 1);
	}
}

TEST_F(SelectionTrackingTest, ReleasingOverTheSelectionDoesNothing)
{
	Select("dragged", Rectangle(0, 0, 30, 20));
	root->destinationAt = [&](Selection* selection, int x, int y) {
		return new FakeDestination(log, selection, "spot", Rectangle(0, 0, 5, 5));
	};
	// The drag goes out to 100,50, where it gets an arrow, and ends at 20,15, inside the 30 by 20
	// selection.
	Click(View(10, 10), {View(100, 50), View(20, 15)});
	EXPECT_TRUE(log.Has("~spot")) << "back over the selection the arrow goes";
	// Not even asked for an action, so the drop was given up before the destination was consulted.
	EXPECT_FALSE(log.Has("asked to move spot"));
	EXPECT_FALSE(director->CanUndo());
	EXPECT_EQ(director->GetSelection()->Bounds(), Rectangle(0, 0, 30, 20));
}

TEST_F(SelectionTrackingTest, ADropWithoutAnActionIsNotPerformed)
{
	Select("dragged", Rectangle(0, 0, 30, 20));
	root->destinationAt = [&](Selection* selection, int x, int y) {
		auto* destination = new FakeDestination(log, selection, "nowhere", Rectangle(0, 0, 5, 5));
		// The destination is found and has an arrow, but gives null when asked for its action.
		destination->nullActions = true;
		return destination;
	};
	Click(View(10, 10), {View(100, 50)});
	// Shows that the drop got as far as asking, so the missing undo step comes from the null and
	// not from a drag that never started.
	EXPECT_TRUE(log.Has("asked to move nowhere"));
	EXPECT_FALSE(director->CanUndo());
	EXPECT_EQ(director->GetDestination(), nullptr);
}

TEST_F(SelectionTrackingTest, ADragThatFailsTakesItsArrowAway)
{
	// The arrow points at the dragged selection: left behind, it would
	// outlive it.
	RecordingAlerts alerts;
	Select("dragged", Rectangle(0, 0, 30, 20));
	root->destinationAt = [&](Selection* selection, int x, int y) {
		auto* destination = new FakeDestination(log, selection, "refusing", Rectangle(0, 0, 5, 5));
		// Makes the request for the action throw, which happens after the button is up, so this
		// click still reads its script to the end.
		destination->failActions = true;
		return destination;
	};
	Click(View(10, 10), {View(100, 50)});
	EXPECT_TRUE(log.Has("asked to move refusing"));
	EXPECT_EQ(director->GetDestination(), nullptr) << "a drop that fails";

	int searches = 0;
	root->destinationAt = [&](Selection* selection, int x, int y) -> Destination* {
		// The first search succeeds so that an arrow exists when the second one throws.
		if (++searches > 1)
			throw InternalException("ScriptedRoot::BlockFindDestination: Lost.");
		return new FakeDestination(log, selection, "first", Rectangle(0, 0, 5, 5));
	};
	// The exception leaves the loop at 120,60, before the release is read, hence tracks is false.
	Click(View(10, 10), {View(100, 50), View(120, 60)}, 0, 1, false);
	EXPECT_EQ(director->GetDestination(), nullptr) << "a search that fails on the way";
	// One for each failed drag: the errors were shown and did not escape from MouseDown.
	EXPECT_EQ(alerts.alerts.size(), 2u);
	EXPECT_FALSE(director->CanUndo());
}

TEST_F(SelectionTrackingTest, DraggingBelowTheDocumentAreaScrollsTheView)
{
	// Three paragraphs might leave nothing to scroll; 40 make the document taller than its area.
	Open(Paragraphs(40));
	Select("dragged", Rectangle(0, 0, 30, 20));
	BPoint below(200, director->DocRect().bottom + 20);
	// Each look at the buttons uses up one step, so thirty equal steps hold the pointer still with
	// the button down long enough for the loop to scroll.
	Click(View(10, 10), std::vector<BPoint>(30, below));
	EXPECT_GT(director->GetScrollPos(), 0) << "the loop scrolled while the pointer stood still below the area";
}

TEST_F(SelectionTrackingTest, CopyAndPasteGoThroughTheClipboard)
{
	FakeSelection* selection = Select("range", Rectangle(0, 0, 30, 20));
	// Copying offers both forms: the markup with its escaped ampersand and the text as a reader
	// sees it.
	selection->xml = "<p>a &amp; b</p>";
	selection->shownText = "a & b";
	view->SetCurModifiers(Keys::commandModifier);
	director->KeyDown("c");
	EXPECT_EQ(platform.ClipboardData("text/xml"), "<p>a &amp; b</p>");
	EXPECT_EQ(platform.ClipboardData("text/plain"), "a & b") << "the text as shown, for other programs";

	// Nothing to copy leaves what is on the clipboard.
	Select("caret", Rectangle(0, 0, 1, 20));
	// This caret has no xml, so CanCopy is false and the earlier clipboard text has to survive.
	director->FunctionCall("Copy", "", nullptr);
	EXPECT_EQ(platform.ClipboardData("text/plain"), "a & b");

	FakeSelection* caret = Select("pasting caret", Rectangle(0, 0, 1, 20));
	caret->canPaste = true;
	platform.SetClipboardText("from elsewhere");
	director->FunctionCall("Paste", "", nullptr);
	EXPECT_TRUE(log.Has("paste from elsewhere in pasting caret in cycle"));
	// XML offered alone reaches the selection; one without a place for
	// its elements takes their text.
	platform.SetClipboardXML("<b>bold</b> words");
	director->FunctionCall("Paste", "", nullptr);
	// The tags are gone and the text inside and after the element is joined: "<b>bold</b> words"
	// becomes "bold words".
	EXPECT_TRUE(log.Has("paste bold words in pasting caret in cycle"));
	platform.SetClipboardText("");
	log.lines.clear();
	director->Paste();
	EXPECT_TRUE(log.lines.empty()) << "an empty clipboard pastes nothing";
}

TEST_F(SelectionTrackingTest, ActionAllowedForCopyCutAndPaste)
{
	struct Case {
		bool selected;
		const char* xml;
		bool canPaste;
		const char* clipboard;
		// Expected for both Copy() and Cut(), since cutting also needs something to copy.
		const char* copy;
		// Depends on both the selection accepting a paste and the clipboard having something to
		// give.
		const char* paste;
	};
	const Case cases[] = {
		{false, "", false, "text", "", ""},
		{true, "", false, "text", "", ""},
		{true, "<b>x</b>", false, "text", "true", ""},
		{true, "", true, "text", "", "true"},
		{true, "", true, "", "", ""},
	};
	StyleScriptable caller;
	for (const Case& c : cases) {
		director->SetSelection(nullptr);
		if (c.selected) {
			FakeSelection* selection = Select("s", Rectangle(0, 0, 5, 5));
			selection->xml = c.xml;
			selection->canPaste = c.canPaste;
		}
		platform.SetClipboardText(c.clipboard);
		// Names the case in the failure message, because all rows run through the same checks.
		std::string row = std::string(c.selected ? "selected" : "none") + " xml=" + c.xml + " clip=" + c.clipboard;
		EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "Copy()", &caller)), c.copy) << row;
		EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "Cut()", &caller)), c.copy) << row;
		EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "Paste()", &caller)), c.paste) << row;
	}
	// XML that another program offers alone is something to paste.
	Select("s", Rectangle(0, 0, 5, 5))->canPaste = true;
	platform.SetClipboardXML("<b>x</b>");
	EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "Paste()", &caller)), "true");
}

TEST_F(SelectionTrackingTest, CutCopiesThenGivesTheSelectionBackspaceAsOneStep)
{
	FakeSelection* selection = Select("range", Rectangle(0, 0, 30, 20));
	selection->xml = "<p>gone</p>";
	std::string clipboardAtKey;
	// Acts as a real deletion would: it performs an action and puts a new caret in place of the
	// range.
	selection->onKey = [&](string_slice key, DisplayDirector* d) {
		// Taken while the key is handled. Looking at the clipboard after the cut would not show
		// which came first.
		clipboardAtKey = platform.ClipboardData("text/xml");
		d->DoAction(new Action());
		d->SetSelection(new FakeSelection(log, "caret after", Rectangle(0, 0, 1, 20)));
	};
	director->FunctionCall("Cut", "", nullptr);
	EXPECT_TRUE(log.Has(std::string("key ") + Keys::backspaceByte + " in range in cycle"));
	EXPECT_EQ(clipboardAtKey, "<p>gone</p>") << "copied before it is deleted";
	EXPECT_TRUE(log.Has("~range")) << "the cut selection is cleared after the key";
	EXPECT_TRUE(director->CanUndo());
	// A single undo empties the history, so copying and deleting together made just one step.
	director->Undo();
	EXPECT_FALSE(director->CanUndo()) << "one undo takes the cut back";

	// A caret has nothing to cut.
	log.lines.clear();
	Select("caret", Rectangle(0, 0, 1, 20));
	director->FunctionCall("Cut", "", nullptr);
	EXPECT_FALSE(log.Has(std::string("key ") + Keys::backspaceByte + " in caret in cycle"));
}

TEST_F(SelectionTrackingTest, KeysGoToTheSelection)
{
	FakeSelection* selection = Select("caret", Rectangle(0, 0, 1, 20));
	selection->specialKey = std::string(Keys::PageDownKey.begin(), Keys::PageDownKey.length());
	// Replaces the selection from inside its own AcceptKey, so the director must not delete it
	// until the key has been handled.
	selection->onKey = [&](string_slice, DisplayDirector* d) {
		d->SetSelection(new FakeSelection(log, "next", Rectangle(1, 0, 2, 20)));
	};
	view->SetCurModifiers(0);
	director->KeyDown("a");
	EXPECT_TRUE(log.Has("key a in caret in cycle"));
	EXPECT_TRUE(log.Has("~caret")) << "the replaced selection is cleared once the key is handled";

	log.lines.clear();
	director->KeyDown(" ");
	// The three spaces are the one after "key", the typed space itself and the one before "in".
	EXPECT_TRUE(log.Has("key   in next in cycle")) << "space types with a selection";
	// The target stays at 0, so the space was not used to scroll as well.
	EXPECT_EQ(director->GetScrollTarget(), 0);

	// A key the selection takes first does nothing else.
	auto* special = static_cast<FakeSelection*>(director->GetSelection());
	special->specialKey = std::string(Keys::PageDownKey.begin(), Keys::PageDownKey.length());
	log.lines.clear();
	director->KeyDown(Keys::PageDownKey);
	EXPECT_EQ(director->GetScrollTarget(), 0);
	// The fake does not log special keys, so an empty log shows that the key was not typed as
	// well.
	EXPECT_TRUE(log.lines.empty());

	view->SetCurModifiers(Keys::commandModifier);
	director->KeyDown("q");
	EXPECT_TRUE(log.lines.empty()) << "command keys are not typed";
}

TEST_F(SelectionTrackingTest, ARefusedDocumentChangeInAKeyOrAClickIsShownAndTheWindowGoesOn)
{
	RecordingAlerts alerts;
	FakeSelection* caret = Select("caret", Rectangle(0, 0, 1, 20));
	caret->onKey = [](string_slice, DisplayDirector*) { throw DOMException(DOMException::HierarchyRequestErr); };
	view->SetCurModifiers(0);
	EXPECT_NO_THROW(director->KeyDown("a"));
	// The test does not call UpdateHotspot, so the press itself has to find the link.
	root->hotspotAt = [&](int x, int y) {
		auto* link = new FakeHotspot(log, "link", Rectangle(0, 0, 49, 20));
		link->onClick = [](DisplayDirector*) { throw DOMException(DOMException::NotFoundErr); };
		return link;
	};
	EXPECT_NO_THROW(Click(View(10, 5), {}, 0, 1, false));
	// Has to stop the test on failure, since the next lines index into the list.
	ASSERT_EQ(alerts.alerts.size(), 2u);
	EXPECT_EQ(alerts.alerts[0].text, "Couldn't change the document (Hierarchy request error).");
	EXPECT_EQ(alerts.alerts[1].text, "Couldn't change the document (Not found error).");
	// Neither error may cost the user the selection.
	EXPECT_EQ(director->GetSelection(), caret);
}

TEST_F(SelectionTrackingTest, AnActionBringsAnUnseenSelectionIntoTheMiddleOfTheView)
{
	Open(Paragraphs(40));
	// The document must reach far enough past the selection that the end of the scroll range does
	// not cut the expected target short.
	ASSERT_GT(director->LastScrollPos(), 1200);
	int visibleHeight = (int) director->DocRect().Height();
	Select("far", Rectangle(0, 1000, 30, 1020));
	director->DoAction(new Action());
	// Puts the middle of the selection at the middle of the area. With a visible height of 200 the
	// target is (2020 - 200) / 2 = 910, and the middle at 1010 is then 100 below the top edge.
	EXPECT_EQ(director->GetScrollTarget(), (1000 + 1020 - visibleHeight) / 2);
	// Finishes the scroll, so that the position has reached the target before the next check
	// compares them.
	RunScroll();

	// Already in sight: no scroll.
	Select("near", Rectangle(0, 1000, 30, 1020));
	director->ScrollToSelection();
	EXPECT_EQ(director->GetScrollTarget(), director->GetScrollPos());

	// Taller than the view: its top.
	director->ScrollDocumentTo(0);
	Select("tall", Rectangle(0, 800, 30, 800 + visibleHeight + 50));
	director->ScrollToSelection();
	// Centring would give (800 + 850) / 2 = 825 and hide the first 25 units, so the top is used
	// instead.
	EXPECT_EQ(director->GetScrollTarget(), 800);
}

TEST_F(SelectionTrackingTest, AFrameDrawsTheSelectionInSightThenTheArrowThenTheHotspot)
{
	Select("caret", Rectangle(0, 0, 1, 20));
	root->hotspotAt = [&](int, int) { return new FakeHotspot(log, "link", Rectangle(0, 0, 49, 20)); };
	director->UpdateHotspot(View(10, 5));
	root->destinationAt = [&](Selection* selection, int, int) {
		return new FakeDestination(log, selection, "spot", Rectangle(0, 0, 5, 5));
	};
	log.lines.clear();
	director->Draw(director->ViewBounds());
	// Computed rather than written out, so the check follows the current scroll position and
	// margins.
	std::string origin = PointText(director->DocToView(BPoint(0, 0)));
	EXPECT_GE(log.IndexOf("draw caret at " + origin), 0);
	EXPECT_LT(log.IndexOf("draw caret at " + origin), log.IndexOf("hotspot link at " + origin));

	Open(Paragraphs(40));
	// Starts 2000 down while the view is at the top, so IsVisible is false and it should not be
	// drawn.
	Select("far", Rectangle(0, 2000, 1, 2020));
	log.lines.clear();
	director->Draw(director->ViewBounds());
	EXPECT_FALSE(log.Has("draw far at " + PointText(director->DocToView(BPoint(0, 0)))));
}

TEST_F(SelectionTrackingTest, ASelectionThatNeedsClippingShowsInTheSideMarginsAndInTheEndMarginsOnlyAtAnEnd)
{
	Open(Paragraphs(40));
	const rgb_color red = {255, 0, 0, 255};
	struct Case {
		const char* where;
		bool clipped;
		bool top;
		bool bottom;
	};
	for (const Case& c : {Case{"start", true, true, false}, Case{"middle", true, false, false},
	                      Case{"end", true, false, true}, Case{"middle", false, true, true}}) {
		// Tall enough to be in sight at each of the scroll positions used below.
		FakeSelection* selection = Select("everywhere", Rectangle(0, 0, 100, 100000));
		selection->needsClip = c.clipped;
		// The leading colons are needed because the fixture's View method hides the class name
		// here.
		selection->onDraw = [&](::View* drawing, BPoint) {
			drawing->SetHighColor(red);
			// Fills far more than the window, so red appears wherever the clipping lets it and
			// nowhere else.
			drawing->FillRect(Rectangle(-10000, -10000, 10000, 10000));
		};
		std::string where = c.where;
		// The position 300 stands for the middle and has to lie between 0 and the last scroll
		// position.
		director->ScrollDocumentTo(where == "start" ? 0 : where == "end" ? director->LastScrollPos() : 300);
		director->Draw(director->ViewBounds());
		Canvas& shown = platform.peer->FrontBuffer();
		auto isRed = [&](int x, int y) { return shown.PixelAt(x, y) == red; };
		std::string row = std::string(c.where) + (c.clipped ? " clipped" : " unclipped");
		// The four probes are the document area, the left margin, the top margin and the bottom
		// margin. At the start a clipped selection reddens the top margin but not the bottom;
		// unclipped in the middle, it reddens both.
		EXPECT_TRUE(isRed(200, 150)) << row;
		EXPECT_TRUE(isRed(10, 150)) << row << ": the side margins show it";
		EXPECT_EQ(isRed(200, 10), c.top) << row << ": the top margin";
		EXPECT_EQ(isRed(200, 290), c.bottom) << row << ": the bottom margin";
	}
}

TEST_F(SelectionTrackingTest, TheHotspotIsForgottenWhenTheTreeChangesButOutlivesItsOwnClick)
{
	root->hotspotAt = [&](int, int) { return new FakeHotspot(log, "undo button", Rectangle(0, 0, 49, 20)); };
	// Gives the click something to undo.
	director->DoAction(new Action());
	director->UpdateHotspot(View(10, 5));
	auto* hotspot = static_cast<FakeHotspot*>(director->GetHotspot());
	// The undo changes the tree while the hotspot is still inside Clicked, so the director has to
	// forget it without deleting it yet.
	hotspot->onClick = [](DisplayDirector* d) { d->Undo(); };
	Click(View(10, 5), {View(12, 5)}, 0, 1, false);
	EXPECT_FALSE(director->CanUndo());
	EXPECT_EQ(director->GetHotspot(), nullptr) << "the undo may have taken its element away";
	director->UpdateHotspot(View(12, 5));
	EXPECT_TRUE(log.Has("~undo button"));
	// The search makes hotspots of the same name, but IndexOf finds the first destructor line,
	// which belongs to the one that was clicked.
	EXPECT_LT(log.IndexOf("click done undo button"), log.IndexOf("~undo button"));
}

TEST_F(SelectionTrackingTest, SelectionsGoBeforeTheTreeTheyPointInto)
{
	FakeSelection* selection = Select("caret", Rectangle(0, 0, 1, 20));
	// Makes the destructor read the root. If the tree were freed first, this would read freed
	// memory.
	selection->node = root;
	FakeSelection* parked = new FakeSelection(log, "parked", Rectangle(0, 0, 1, 20));
	parked->node = root;
	// This one was never current, so the test covers selections handed over for deletion as well
	// as the current one.
	director->DeleteSelection(parked);
	// The fixture's destructor resets again, which does nothing on an empty pointer.
	director.reset();
	EXPECT_TRUE(log.Has("~caret"));
	EXPECT_TRUE(log.Has("~parked"));
}

TEST_F(SelectionTrackingTest, SettingTheCurrentSelectionAgainIsRefusedAndKeepsIt)
{
	FakeSelection* selection = Select("caret", Rectangle(0, 0, 1, 20));
	// Treating the same object as both old and new would mark the current selection for deletion.
	EXPECT_THROW(director->SetSelection(selection), InternalException);
	// If the refused call had parked the selection, this would delete it and the checks below
	// would fail.
	director->ClearDeletedSelections();
	EXPECT_EQ(director->GetSelection(), selection);
	EXPECT_FALSE(log.Has("~caret"));
}

// The pointer moved by another thread, as the window system moves it while
// the window's thread tracks.
TEST_F(SelectionTrackingTest, TrackingFollowsAPointerMovedFromAnotherThread)
{
	root->selectionAt = [&](int x, int y) {
		return new FakeSelection(log, "at " + std::to_string(x), Rectangle(0, 0, 1, 1));
	};
	ScriptedPeer* peer = platform.peer;
	// Without a script the peer falls back to the headless pointer, which the injected events
	// move.
	peer->Stop();
	BPoint start = View(10, 5);
	peer->InjectMouseDown(start, Keys::primaryButton, 1, 0);
	window->ConsumeMouseMessages();
	std::atomic<bool> done{false};
	std::thread user([&] {
		// Thirty moves with 2 milliseconds between them, so the pointer changes while the loop is
		// running.
		for (int x = 11; x <= 40; x++) {
			peer->InjectMouseMoved(View((float) x, 5));
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		// Long enough for a pass to see the last point, however slow.
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		peer->InjectMouseUp(View(40, 5));
		done = true;
	});
	view->SetCurClicks(1);
	view->SetCurModifiers(0);
	// Does not return until the button is up, so the release has to come from the other thread.
	director->MouseDown((int) start.x, (int) start.y);
	// The thread uses local variables by reference and has to end before they go.
	user.join();
	EXPECT_TRUE(done);
	ASSERT_NE(director->GetSelection(), nullptr);
	// The name comes from the x of the last search, so "at 40" shows that the loop saw the final
	// point.
	EXPECT_EQ(static_cast<FakeSelection*>(director->GetSelection())->name, "at 40");
}
