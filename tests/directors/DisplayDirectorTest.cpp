/*
 * Tests a display director's undo history, dirty state, script answers and refresh cycles without
 * a window. The fixture builds a HeadlessDirector over an in-memory source; actions go in through
 * DoAction, and the tests read the effects back from the typed string, the source's records and
 * the recorded redraw rectangles. The director keeps plain pointers to its source and stylesheet,
 * so it is made after them and destroyed before them. Tests that need a file on disk swap the
 * source through Open.
 */
#include "app/DisplayDirector.h"

#include "app/Platform.h"
#include "display/DefaultValidator.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "platform/HeadlessPlatform.h"
#include "sources/XMLFileSource.h"
#include "style/DOMEditStylesheet.h"
#include "system/System.h"
#include "tests/actions/FakeActions.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/UserFolders.h"
#include "tests/support/StringPrinting.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A document held in memory that counts its saves and answers the actions
// it allows itself.
class AskingSource : public MemorySource {
public:
	using MemorySource::MemorySource;
	String FunctionCall(String function, String args, StyleScriptable* context) override
	{
		if (function != "actionAllowed")
			return DocumentSource::FunctionCall(function, args, context);
		// Noted before the answer is chosen, so a test can see what was asked even when the action
		// is refused. An empty answer means not allowed.
		askedWith = Str(args);
		askedBy = context;
		return args == "Send()" ? String("true") : String();
	}

	std::string askedWith;
	StyleScriptable* askedBy = nullptr;
};

// A director without a window: it records what it is asked to draw.
class HeadlessDirector : public DisplayDirector {
public:
	HeadlessDirector(DocumentSource* source, EditStylesheet* stylesheet)
		: DisplayDirector(source), stylesheet(stylesheet)
	{
		// Done here because the base constructor has finished by now and the stylesheet is set, so
		// virtual calls made during the setup reach this class's overrides.
		SetupDisplayNodes();
	}
	// Clearing has to happen in this destructor: in the base's, virtual calls would no longer
	// reach the overrides above.
	~HeadlessDirector() override { ClearDisplayNodes(); }

	void DocTypeChanged() override
	{
		ClearDisplayNodes();
		SetupDisplayNodes();
	}
	EditStylesheet* GetStylesheet() override { return stylesheet; }
	int DisplayWidth() override { return 400; }
	View* DrawingView() override { return nullptr; }

	std::vector<Rectangle> redrawn;
	int closings = 0;

protected:
	void RedrawRefreshed(const BRegion& area, bool cycleClosed) override
	{
		redrawn.push_back(area.Frame());
		// The flag adds one only when a closing cycle caused the draw, which tells those draws
		// from immediate ones.
		closings += cycleClosed;
	}

private:
	EditStylesheet* stylesheet;
};

// Asks for two redraws, in a cycle of its own, each time it is done or
// undone.
class RefreshingAction : public Action {
public:
	void Do(DisplayDirector* director) override
	{
		Refresh(director);
		Action::Do(director);
	}
	void Undo(DisplayDirector* director) override
	{
		Refresh(director);
		Action::Undo(director);
	}

private:
	static void Refresh(DisplayDirector* director)
	{
		// The cycle closes when Refresh returns, so both requests below are made inside it.
		DisplayDirector::RefreshCycle cycle(director);
		director->RefreshViewRect(Rectangle(0, 0, 10, 10));
		director->RefreshViewRect(Rectangle(5, 20, 30, 40));
	}
};

const char* styles = "<stylesheet>"
					 "<element name='#default' font-family='Tarnwick Test Fixed' font-size='16px'/>"
					 "<element name='doc' display='block'/>"
					 "<element name='title' display='block'/>"
					 "<element name='p' display='block'/>"
					 "<element name='em' display='inline'/>"
					 "</stylesheet>";

class DisplayDirectorTest : public PlatformFixture<> {
protected:
	DisplayDirectorTest() : styleSource(styles), stylesheet(styleSource.GetDocument())
	{
		Open(std::make_unique<AskingSource>("<doc><p>Some <em>text</em></p></doc>"));
	}
	~DisplayDirectorTest() override
	{
		// Members are destroyed in reverse order, which would end the typed string before the
		// director, whose history can still hold actions made with it. Resetting here ends the
		// director first, then the source it points to.
		director.reset();
		source.reset();
	}

	void Open(std::unique_ptr<DocumentSource> newSource)
	{
		// The old director points at the old source, so it must go before the assignment below
		// destroys that source. The new director starts with a history of its own.
		director.reset();
		source = std::move(newSource);
		director = std::make_unique<HeadlessDirector>(source.get(), &stylesheet);
	}
	// The cast is unchecked: use this only while the source is the constructor's AskingSource, not
	// after Open was given an XMLFileSource.
	AskingSource* Memory() { return static_cast<AskingSource*>(source.get()); }
	// The action edits the typed string itself, so that string shows which actions are done at the
	// moment.
	void Type(const char* letters) { director->DoAction(new TypingAction(typed, letters)); }
	void Backspace() { director->DoAction(new TypingAction(typed, "")); }
	std::string Allowed(const char* action) { return Str(director->FunctionCall("actionAllowed", action, &caller)); }

	// The stylesheet is built from this source's document, and members are initialised in the
	// order they are declared, so this one has to stay first.
	MemorySource styleSource;
	DOMEditStylesheet stylesheet;
	StyleScriptable caller;
	std::unique_ptr<DocumentSource> source;
	std::unique_ptr<HeadlessDirector> director;
	std::string typed;
};

}  // namespace

TEST_F(DisplayDirectorTest, DirtyUntilSavedAndAgainWhenUndoneUntilRedone)
{
	EXPECT_FALSE(director->IsDirty());
	Type("a");
	EXPECT_TRUE(director->IsDirty());
	director->Save();
	EXPECT_EQ(Memory()->saves, 1);
	EXPECT_FALSE(director->IsDirty());
	// Undoing the saved action makes the document differ from what was saved, so it is dirty
	// although a save has happened; the redo returns to the saved state and is clean again.
	director->Undo();
	EXPECT_EQ(typed, "");
	EXPECT_TRUE(director->IsDirty());
	director->Redo();
	EXPECT_EQ(typed, "a");
	EXPECT_FALSE(director->IsDirty());
}

TEST_F(DisplayDirectorTest, TypingMergesButNeverIntoTheSavedAction)
{
	Type("a");
	Type("b");
	director->Save();
	// The history is now "ab", saved, and then "cd". Had "c" merged into the saved action, one
	// undo would remove all four letters and no step would lead back to the saved state.
	Type("c");
	Type("d");
	EXPECT_EQ(typed, "abcd");
	director->Undo();
	EXPECT_EQ(typed, "ab") << "the letters typed after the save form one action of their own";
	EXPECT_FALSE(director->IsDirty());
	director->Undo();
	EXPECT_EQ(typed, "");
	EXPECT_FALSE(director->CanUndo()) << "the letters before the save were merged into one action";
}

TEST_F(DisplayDirectorTest, AMergeThatCancelsTheActionRemovesItAndCanMakeTheDocumentClean)
{
	Type("ab");
	director->Save();
	Type("c");
	EXPECT_TRUE(director->IsDirty());
	// The backspace merges into the action that typed "c" and leaves it with no effect, so that
	// action is dropped. The last one left is the saved "ab", hence clean, and there is nothing to
	// redo because nothing was undone.
	Backspace();
	EXPECT_EQ(typed, "ab");
	EXPECT_FALSE(director->IsDirty());
	EXPECT_FALSE(director->CanRedo());
	director->Undo();
	EXPECT_EQ(typed, "") << "the cancelled action is gone; the one before it was undone";
}

TEST_F(DisplayDirectorTest, ANewActionAfterUndoingDropsTheRedoList)
{
	Type("a");
	// This action leaves the typed string alone, so undoing it fills the redo list while "a"
	// stays. The later Redo finds an empty list, and the string remains "ab".
	director->DoAction(new RefreshingAction);
	director->Undo();
	EXPECT_EQ(Allowed("Redo()"), "true");
	Type("b");
	EXPECT_EQ(Allowed("Redo()"), "");
	director->Redo();
	EXPECT_EQ(typed, "ab");
}

TEST_F(DisplayDirectorTest, AFailedActionLeavesTheHistoryAsItWas)
{
	Log log;
	EXPECT_THROW(director->DoAction(new FailingAction(log, "x")), std::runtime_error);
	EXPECT_FALSE(director->IsDirty());
	EXPECT_EQ(Allowed("Undo()"), "");
}

TEST_F(DisplayDirectorTest, ActionAllowedAnswersFromTheHistoryAndTheSelection)
{
	// With the clipboard filled, the refusal of Paste() below must come from the missing selection
	// and not from an empty clipboard.
	System::CopyToClipboard("<p>x</p>", "x");
	struct Case {
		const char* action;
		const char* fresh;
		const char* afterOneAction;
	};
	const std::vector<Case> cases = {
		{"Save()", "", "true"},
		{"Undo()", "", "true"},
		{"Redo()", "", ""},
		// Nothing is selected: nothing to copy, cut or paste into.
		{"Copy()", "", ""},
		{"Cut()", "", ""},
		{"Paste()", "", ""},
		{"Print()", "", ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Allowed(c.action), c.fresh) << c.action;
	Type("a");
	for (const Case& c : cases)
		EXPECT_EQ(Allowed(c.action), c.afterOneAction) << c.action;
}

TEST_F(DisplayDirectorTest, ActionAllowedEvaluatesItsArgumentInTheCallersContext)
{
	// After one action Undo() is allowed and Redo() is not, so the answer shows which branch the
	// condition picked.
	Type("a");
	// The caller's own rules pick the action: "yes" stands for itself, so
	// the condition holds.
	EXPECT_EQ(Allowed("  if(yes, Undo(), Redo())  "), "true");
	// An empty condition does not hold, so Redo() is the one asked about, and it is refused.
	EXPECT_EQ(Allowed("if(, Undo(), Redo())"), "");
	EXPECT_EQ(typed, "a") << "asking must not perform the action";
	EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "Undo()", nullptr)), "true");
	EXPECT_EQ(typed, "a") << "nor must asking without a caller";
}

TEST_F(DisplayDirectorTest, ActionAllowedPassesDocSourceActionsToTheSource)
{
	// The source gets the action without its "doc-source." prefix, together with the caller's
	// context. It allows Send() alone, so the refusal of Post() also shows that the source's
	// answer is handed back.
	EXPECT_EQ(Allowed("doc-source.Send()"), "true");
	EXPECT_EQ(Memory()->askedWith, "Send()");
	EXPECT_EQ(Memory()->askedBy, &caller);
	EXPECT_EQ(Allowed("doc-source.Post()"), "");
	EXPECT_EQ(Memory()->askedWith, "Post()");
}

TEST_F(DisplayDirectorTest, ScriptFunctionsCommandTheDirector)
{
	Type("a");
	EXPECT_EQ(Str(director->FunctionCall("Undo", "", &caller)), "");
	EXPECT_EQ(typed, "");
	director->FunctionCall("Redo", "", &caller);
	EXPECT_EQ(typed, "a");
	director->FunctionCall("Save", "", &caller);
	EXPECT_EQ(Memory()->saves, 1);
	EXPECT_FALSE(director->IsDirty());
	EXPECT_EQ(Str(director->FunctionCall("quote", "kept", &caller)), "kept");
	// A function name the director does not know comes back as the text of the call, not as an
	// error.
	EXPECT_EQ(Str(director->FunctionCall("Unknown", "x", &caller)), "Unknown(x)");
}

TEST_F(DisplayDirectorTest, ScriptPropertiesNameTheSourceAndTheApplication)
{
	EXPECT_EQ(Str(director->GetScriptProperty("doc-source")), Str(source->AsString()));
	EXPECT_EQ(Str(director->GetScriptProperty("app")), "");
	StyleScriptable app;
	System::SetApplication(&app);
	EXPECT_EQ(Str(director->GetScriptProperty("app")), Str(app.AsString()));
	// The application is a local object, so the global pointer to it must be cleared before the
	// test ends.
	System::SetApplication(nullptr);
	EXPECT_EQ(Str(director->GetScriptProperty("other")), "other");
	// Through the expression language, as a menu item would ask.
	EXPECT_EQ(Str(director->Eval("doc-source")), Str(source->AsString()));
}

TEST_F(DisplayDirectorTest, NestedRefreshCyclesDrawOnceWhenTheOutermostCloses)
{
	director->StartRefreshCycle();
	director->RefreshViewRect(Rectangle(0, 0, 10, 10));
	director->StartRefreshCycle();
	director->RefreshViewRect(Rectangle(20, 30, 40, 50));
	// Closing the inner cycle only steps back to the outer one, so nothing is drawn yet.
	director->FinishRefreshCycle();
	EXPECT_TRUE(director->redrawn.empty());
	director->FinishRefreshCycle();
	ASSERT_EQ(director->redrawn.size(), 1u);
	// The one draw covers both requests: the frame around (0, 0, 10, 10) and (20, 30, 40, 50) is
	// (0, 0, 40, 50).
	EXPECT_EQ(director->redrawn[0], Rectangle(0, 0, 40, 50));
	EXPECT_EQ(director->closings, 1);

	director->redrawn.clear();
	{
		DisplayDirector::RefreshCycle nothingAsked(director.get());
	}
	EXPECT_TRUE(director->redrawn.empty());
	// The cycles above are balanced, so one more finish has no start to match and throws.
	EXPECT_THROW(director->FinishRefreshCycle(), InternalException);
}

TEST_F(DisplayDirectorTest, OutsideACycleEachRequestDrawsAtOnce)
{
	director->RefreshViewRect(Rectangle(0, 0, 10, 10));
	director->RefreshViewRect(Rectangle(0, 20, 10, 30));
	EXPECT_EQ(director->redrawn.size(), 2u);
	EXPECT_EQ(director->closings, 0);
}

TEST_F(DisplayDirectorTest, UndoAndRedoDrawOnceHoweverMuchTheyRefresh)
{
	director->DoAction(new RefreshingAction);
	// Drops what the first Do drew. The list is not cleared again, so the undo brings it to one
	// entry and the redo to two.
	director->redrawn.clear();
	director->Undo();
	EXPECT_EQ(director->redrawn.size(), 1u);
	director->Redo();
	EXPECT_EQ(director->redrawn.size(), 2u);
}

TEST_F(DisplayDirectorTest, DocumentChangesInACycleAreDrawnOnce)
{
	// From the root to its paragraph to the text "Some "; the unchecked cast relies on the markup
	// given in the fixture's constructor.
	Text* text = static_cast<Text*>(Memory()->GetDocument()->DocumentElement()->FirstChild()->FirstChild());
	director->redrawn.clear();
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		text->SetData("Changed ");
		text->AppendData("again ");
		director->RefreshAll();
	}
	ASSERT_EQ(director->redrawn.size(), 1u);
	// RefreshAll asks for the whole document area, so the joined frame equals it whatever smaller
	// areas the text changes added.
	EXPECT_EQ(director->redrawn[0], director->DocRect());
}

TEST_F(DisplayDirectorTest, AFailureInsideACycleStillClosesIt)
{
	try {
		// Leaving the block by the exception runs the cycle's destructor before the handler, which
		// closes the cycle and draws the rectangle asked for.
		DisplayDirector::RefreshCycle cycle(director.get());
		director->RefreshViewRect(Rectangle(0, 0, 5, 5));
		throw std::runtime_error("failed");
	}
	catch (const std::runtime_error&) {
	}
	EXPECT_FALSE(director->InRefreshCycle());
	EXPECT_EQ(director->redrawn.size(), 1u);
}

TEST_F(DisplayDirectorTest, TheValidatorGoesByThisDirectorsTree)
{
	Element* paragraph = Memory()->GetDocument()->DocumentElement()->GetElementByTagName("p");
	NodeTypeList inlineKinds;
	inlineKinds.AppendNode(String("em"));
	NodeTypeList blockKinds;
	blockKinds.AppendNode(String("p"));
	ASSERT_NE(director->GetValidator(), nullptr);
	EXPECT_TRUE(director->GetValidator()->AllowsContents(paragraph, inlineKinds));
	EXPECT_FALSE(director->GetValidator()->AllowsContents(paragraph, blockKinds));
}

// A new document whose first save is refused stays unsaved.
TEST_F(DisplayDirectorTest, ARefusedFirstSaveLeavesTheDocumentDirty)
{
	UserFolders folders;
	RecordingAlerts alerts;
	folders.Folder().Write("prototype", "<doc><title></title><p>x</p></doc>");
	Open(std::make_unique<XMLFileSource>(folders.Folder().File("prototype").c_str(), true));
	Type("a");

	director->Save();
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].text, "You'll need to give your document a title before you can save it.");
	EXPECT_TRUE(director->IsDirty());
	EXPECT_EQ(Allowed("Save()"), "true");

	Element* title = source->GetDocument()->DocumentElement()->GetElementByTagName("title");
	// Added straight to the tree and not through an action. The title also gives the file its
	// name: "Plans" is saved as Plans.xml.
	title->AppendChild(Document::CreateTextNode("Plans"));
	director->Save();
	EXPECT_EQ(alerts.alerts.size(), 2u);  // where it went
	EXPECT_FALSE(director->IsDirty());
	EXPECT_TRUE(std::filesystem::exists(Str(System::DocumentsDirectory()) + "Plans.xml"));
}

// Read-only, or changed by another program and kept at the question: the
// document stays unsaved.
TEST_F(DisplayDirectorTest, ARefusedOrCalledOffSaveLeavesTheDocumentDirty)
{
	UserFolders folders;
	RecordingAlerts alerts;
	std::string path = folders.Folder().File("plans.xml");
	folders.Folder().Write("plans.xml", "<doc><p>x</p></doc>");
	ASSERT_EQ(chmod(path.c_str(), 0444), 0);
	Open(std::make_unique<XMLFileSource>(path.c_str(), false));
	Type("a");
	director->Save();
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_TRUE(director->IsDirty());

	ASSERT_EQ(chmod(path.c_str(), 0644), 0);
	folders.Folder().Write("plans.xml", "<doc><p>theirs, longer</p></doc>");
	// The answer is set before Save because the question comes up during that call; 0 is the index
	// of "Cancel" in the buttons checked below.
	alerts.Answer(0);
	director->Save();
	ASSERT_EQ(alerts.alerts.size(), 2u);
	EXPECT_EQ(alerts.alerts[1].buttons, (std::vector<std::string>{"Cancel", "Save"}));
	EXPECT_TRUE(director->IsDirty());
	// The other program's text must survive a save that was called off.
	EXPECT_EQ(folders.Folder().Read("plans.xml"), "<doc><p>theirs, longer</p></doc>");
}
