#include "app/MenuDirector.h"

#include "app/Canvas.h"
#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/Platform.h"
#include "app/View.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/DisplayableException.h"
#include "foundation/OSException.h"
#include "platform/HeadlessPlatform.h"
#include "selection/Hotspot.h"
#include "style/CompositeStylesheet.h"
#include "system/Preferences.h"
#include "system/System.h"
#include "tests/actions/FakeActions.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/UserFolders.h"
#include "tests/support/ExpectedFile.h"
#include "tests/support/StringPrinting.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the commands that reach the window and keeps pastes and closes
// from needing a selection or a real window.
class RecordingDirector : public WindowDirector {
public:
	using WindowDirector::WindowDirector;
	String FunctionCall(String function, String args, StyleScriptable* context) override
	{
		if (function != "actionAllowed")
			calls.push_back(Str(function));
		return WindowDirector::FunctionCall(function, args, context);
	}
	void Paste() override { pastes++; }
	void RequestClose() override { closeRequests++; }
	void DrawRegion(const BRegion& update) override
	{
		draws.push_back(update.Frame());
		WindowDirector::DrawRegion(update);
	}

	std::vector<std::string> calls;
	std::vector<Rectangle> draws;
	int pastes = 0;
	int closeRequests = 0;
};

// Stands in for the application: it allows new documents only.
class FakeApp : public StyleScriptable {
public:
	String FunctionCall(String function, String args, StyleScriptable* context) override
	{
		if (function == "actionAllowed")
			return args.startsWith("NewDocument(") ? String("true") : String();
		calls.push_back(Str(function) + "(" + Str(args) + ")");
		return String();
	}
	std::vector<std::string> calls;
};

class MenuTest : public WindowFixture<RecordingDirector> {
protected:
	MenuTest() { System::SetApplication(&app); }
	~MenuTest() override
	{
		CloseWindow();
		System::SetApplication(nullptr);
	}

	// A data folder that has only a default stylesheet, with the test font.
	static void WriteFixedFontDefaults(const TempFolder& data)
	{
		std::filesystem::create_directories(data.File("Stylesheets"));
		data.Write("Stylesheets/#default", std::string("<stylesheet>") + testFontStyle + "</stylesheet>");
	}
	void Open(const std::string& xml = "<html><body><p>Some text.</p></body></html>")
	{
		OpenOn(source = new MemorySource(xml));
	}
	void OpenOn(DocumentSource* documentSource) { OpenWindow(documentSource, Rectangle(100, 50, 599, 449)); }
	void Key(string_slice key, int modifiers)
	{
		view->SetCurModifiers(modifiers);
		director->KeyDown(key);
	}
	MenuDirector* Menu() { return director->GetMenuDirector(); }
	// The menu control: a ring 10 px from the right edge and 30 from the
	// top, 12 across, reaching 2 px beyond it.
	BPoint ExpectedStem()
	{
		Rectangle bounds = view->Bounds();
		return BPoint(bounds.right - 16, bounds.top + 44);
	}
	// The menu's item that runs the action.
	ElementDisplayNode* Item(const char* action)
	{
		Element* root = Menu()->GetDocSource()->GetDocument()->DocumentElement();
		for (Node* group = root->FirstChild(); group; group = group->NextSibling()) {
			for (Node* node = group->FirstChild(); node; node = node->NextSibling()) {
				auto* item = dynamic_cast<Element*>(node);
				if (item && Str(item->GetAttribute("action")) == action)
					return dynamic_cast<ElementDisplayNode*>(Menu()->DisplayNodeFor(item, false));
			}
		}
		return nullptr;
	}
	bool Greyed(const char* action)
	{
		ElementDisplayNode* item = Item(action);
		EXPECT_NE(item, nullptr) << action;
		return item && Str(item->GetProperty("color")) != "black";
	}
	// Whether the item is drawn grey now: the colour its text was given
	// when the menu last read its properties.
	bool ShownGreyed(const char* action)
	{
		ElementDisplayNode* item = Item(action);
		EXPECT_NE(item, nullptr) << action;
		DisplayNode* node = item;
		while (node && !dynamic_cast<TextDisplayNode*>(node))
			node = node->FirstChild();
		auto* text = dynamic_cast<TextDisplayNode*>(node);
		EXPECT_NE(text, nullptr) << action;
		rgb_color color = text ? text->Color() : rgb_color{};
		return color.red != 0 || color.green != 0 || color.blue != 0;
	}
	// The middle of the item's line, in the window view.
	BPoint ItemPoint(const char* action)
	{
		BlockableDisplayNode* block = Item(action)->AsBlockableDisplayNode();
		return Menu()->DocToView(BPoint((float) block->Width() / 2, (float) (block->Top() + block->Height() / 2)));
	}
	void MoveTo(BPoint point)
	{
		HeadlessPlatform::PeerOf(window).InjectMouseMoved(point);
		director->MouseMoved();
	}
	void Click(BPoint point) { director->MouseDown((int) point.x, (int) point.y); }
	rgb_color Pixel(int x, int y) { return HeadlessPlatform::PeerOf(window).FrontBuffer().PixelAt(x, y); }

	FakeApp app;
	// What the actions done in a test write; they outlive the test body.
	Log log;
	MemorySource* source = nullptr;
};

bool IsBorderGreen(rgb_color c)
{
	return c.green > 200 && c.red < 200 && c.blue < 200;
}

bool IsWhite(rgb_color c)
{
	return c.red == 255 && c.green == 255 && c.blue == 255;
}

TEST_F(MenuTest, CommandKeysBoundOnlyInTheMenuReachTheirActions)
{
	Open();
	Key("v", Keys::commandModifier);
	EXPECT_EQ(director->pastes, 1);
	Key("x", Keys::commandModifier);
	EXPECT_NE(std::find(director->calls.begin(), director->calls.end(), "Cut"), director->calls.end());
	Key("w", Keys::commandModifier);
	EXPECT_EQ(director->closeRequests, 1);
	Key("n", Keys::commandModifier);
	EXPECT_EQ(app.calls, std::vector<std::string>{"NewDocument(XHTML Document)"});
	EXPECT_FALSE(director->MenuIsVisible()) << "keys run without showing the menu";
}

TEST_F(MenuTest, AnUnboundCommandKeyDoesNothing)
{
	Open();
	for (const char* key : {"j", "V"}) {
		Key(key, Keys::commandModifier | (key[0] == 'V' ? Keys::shiftModifier : 0));
		EXPECT_TRUE(director->calls.empty()) << key;
	}
	EXPECT_EQ(director->pastes, 0);
	EXPECT_TRUE(app.calls.empty());
}

TEST_F(MenuTest, AMissingMenuDocumentIsReportedWhenAKeyAsksForIt)
{
	TempFolder data;
	WriteFixedFontDefaults(data);
	UseAppDirectory(data.Path());
	RecordingAlerts alerts;
	Open();
	Key("v", Keys::commandModifier);
	EXPECT_EQ(director->pastes, 0);
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_NE(alerts.alerts[0].text.find("Couldn't open file."), std::string::npos) << alerts.alerts[0].text;
	// The menu control's click shows the same failure.
	EXPECT_THROW(director->ShowMenu(), OSException);
	EXPECT_FALSE(director->MenuIsVisible());
}

TEST_F(MenuTest, AMenuDocumentThatIsNoXMLIsReportedAndTheWindowGoesOn)
{
	TempFolder data;
	WriteFixedFontDefaults(data);
	std::filesystem::create_directories(data.File("Aux-Docs"));
	data.Write("Aux-Docs/window-menu", "Paste: Cmd-V\n");
	UseAppDirectory(data.Path());
	RecordingAlerts alerts;
	Open();
	EXPECT_NO_THROW(Key("v", Keys::commandModifier));
	EXPECT_NO_THROW(Click(ExpectedStem() - BPoint(0, 4)));
	EXPECT_FALSE(director->MenuIsVisible());
	ASSERT_EQ(alerts.alerts.size(), 2u);
	for (const auto& alert : alerts.alerts)
		EXPECT_EQ(alert.text, "A file can't be opened: it isn't an XML document (it doesn't start with an element).");
	view->SetCurModifiers(0);
	director->KeyDown(Keys::DownArrowKey);
	EXPECT_EQ(director->GetScrollTarget(), WindowDirector::ArrowScrollAmount);
}

TEST_F(MenuTest, AMalformedMenuDocumentIsReportedAndTheWindowGoesOn)
{
	// The menu document is a data file a user may edit and spoil.
	TempFolder data;
	WriteFixedFontDefaults(data);
	std::filesystem::create_directories(data.File("Aux-Docs"));
	data.Write("Aux-Docs/window-menu", "<menu><menu-item key='Cmd-V' action='Paste()'>Paste</menu-item><</menu>");
	UseAppDirectory(data.Path());
	RecordingAlerts alerts;
	Open();
	EXPECT_NO_THROW(Key("v", Keys::commandModifier));
	EXPECT_EQ(director->pastes, 0);
	EXPECT_NO_THROW(Click(ExpectedStem() - BPoint(0, 4)));
	EXPECT_FALSE(director->MenuIsVisible());
	ASSERT_EQ(alerts.alerts.size(), 2u);
	for (const auto& alert : alerts.alerts)
		EXPECT_EQ(alert.text.rfind("Invalid XML, somewhere near:\n\n", 0), 0u) << alert.text;
	// The window still takes keys.
	view->SetCurModifiers(0);
	director->KeyDown(Keys::DownArrowKey);
	EXPECT_EQ(director->GetScrollTarget(), WindowDirector::ArrowScrollAmount);
}

TEST_F(MenuTest, AMenuThatCannotBeShownIsReportedAndLeavesTheWindowAsItWas)
{
	// The page has its fonts; the menu, without a stylesheet, has none.
	TempFolder data;
	std::filesystem::create_directories(data.File("Stylesheets"));
	std::filesystem::create_directories(data.File("Aux-Docs"));
	data.Write("Stylesheets/#default", "<stylesheet/>");
	data.Write("Stylesheets/html", "<stylesheet><element name='html' display='block' font-family='Tarnwick Test Fixed' "
	                               "font-size='16px'/><element name='p' display='block'/></stylesheet>");
	data.Write("Aux-Docs/window-menu", "<menu><menu-item action='Paste()'>Paste</menu-item></menu>");
	UseAppDirectory(data.Path());
	Open("<html><p>Some text.</p></html>");
	EXPECT_THROW(director->ShowMenu(), DisplayableException);
	EXPECT_FALSE(director->MenuIsVisible());
	director->RefreshAll();
	EXPECT_EQ(director->pastes, 0);
}

TEST_F(MenuTest, TheMenuHangsBelowTheMenuControlAndOpensToTheLeft)
{
	Open();
	director->ShowMenu();
	ASSERT_TRUE(director->MenuIsVisible());
	MenuDirector* menu = Menu();
	BPoint stem = ExpectedStem();
	EXPECT_EQ(menu->Stem(), stem);
	Rectangle contents = menu->DocRect();
	EXPECT_EQ(contents.top, stem.y + 19);
	EXPECT_EQ(contents.right, stem.x - 15);
	int widest = menu->GetDocDisplayNode()->MaxLineWidth();
	EXPECT_GT(widest, 0);
	EXPECT_EQ(contents.Width(), (float) widest);
	EXPECT_EQ(menu->DisplayWidth(), widest) << "laid out again at its widest line";
	EXPECT_EQ(contents.Height(), (float) menu->GetDocumentHeight());
	EXPECT_EQ(menu->Bounds(), Rectangle(contents.left - 15, stem.y, stem.x, contents.bottom + 11));
	EXPECT_EQ(menu->DocToView(BPoint(0, 0)), contents.LeftTop());
	EXPECT_EQ(menu->ViewToDoc(contents.LeftTop() + BPoint(3, 4)), BPoint(3, 4));

	director->ShowMenu();
	EXPECT_EQ(Menu(), menu) << "showing a shown menu keeps it";
}

TEST_F(MenuTest, TheBalloonIsDrawnOverThePageAndGoesWithTheMenu)
{
	Open();
	director->draws.clear();
	director->ShowMenu();
	EXPECT_EQ(director->draws.size(), 1u) << "one frame for the menu";
	Rectangle contents = Menu()->DocRect();
	BPoint stem = Menu()->Stem();
	int middle = (int) ((contents.top + contents.bottom) / 2);
	// The balloon's left edge, 12 px left of the contents, and its right
	// edge one pixel left of the stem, whatever the menu's width.
	int left = (int) contents.left - 12;
	int right = (int) stem.x - 1;
	EXPECT_TRUE(IsBorderGreen(Pixel(left, middle)));
	EXPECT_TRUE(IsBorderGreen(Pixel(right, middle)));
	EXPECT_TRUE(IsWhite(Pixel(left - 6, middle)));
	EXPECT_TRUE(IsWhite(Pixel(right + 6, middle)));
	// Below the last item and above the border the fill is unmarked.
	EXPECT_TRUE(IsWhite(Pixel(left + 6, middle)));

	director->HideMenu();
	EXPECT_FALSE(director->MenuIsVisible());
	EXPECT_EQ(Menu(), nullptr);
	EXPECT_TRUE(IsWhite(Pixel(left, middle))) << "hiding redraws the page where the balloon was";
	EXPECT_TRUE(IsWhite(Pixel(right, middle)));
	director->HideMenu();
	EXPECT_FALSE(director->MenuIsVisible());
}

TEST_F(MenuTest, AClickOutsideTheMenuHidesItButOneOnTheMenuControlDoesNot)
{
	Open();
	// Without the control there, the click on its place shows that the
	// menu leaves it to the control (which would hide the menu itself).
	director->KillControls();
	director->ShowMenu();
	BPoint stem = Menu()->Stem();
	director->MouseDown((int) stem.x, (int) stem.y - 4);
	EXPECT_TRUE(director->MenuIsVisible()) << "the menu control's place is the control's";
	director->MouseDown(80, 300);
	EXPECT_FALSE(director->MenuIsVisible());
}

TEST_F(MenuTest, AClickOnAnItemRunsItAndHidesTheMenu)
{
	Open();
	director->DoAction(new RecordingAction(log, "edit"));
	director->ShowMenu();
	BPoint save = ItemPoint("Save()");
	MoveTo(save);
	ASSERT_NE(Menu()->GetHotspot(), nullptr) << "the item under the pointer";
	EXPECT_TRUE(Menu()->GetHotspot()->Bounds().Contains(Menu()->ViewToDoc(save)));
	Click(save);
	EXPECT_EQ(source->saves, 1);
	EXPECT_FALSE(director->IsDirty());
	EXPECT_FALSE(director->MenuIsVisible());

	// A click that no pointer motion came before still finds its item.
	director->ShowMenu();
	Click(ItemPoint("Undo()"));
	EXPECT_EQ(log, (Log{"do edit", "undo edit"}));
	EXPECT_FALSE(director->MenuIsVisible());

	director->ShowMenu();
	Click(ItemPoint("app.NewDocument(XHTML Document)"));
	EXPECT_EQ(app.calls, std::vector<std::string>{"NewDocument(XHTML Document)"});
	EXPECT_FALSE(director->MenuIsVisible());
}

TEST_F(MenuTest, AGreyedItemTakesNoClick)
{
	Open();
	director->ShowMenu();
	BPoint undo = ItemPoint("Undo()");
	MoveTo(undo);
	EXPECT_EQ(Menu()->GetHotspot(), nullptr);
	Click(undo);
	EXPECT_TRUE(director->MenuIsVisible());
	EXPECT_EQ(std::count(director->calls.begin(), director->calls.end(), "Undo"), 0);
	EXPECT_EQ(Menu()->GetSelection(), nullptr) << "no caret in the menu's text";
}

TEST_F(MenuTest, AWiderOrNarrowerWindowHidesTheMenuThatHungFromItsControl)
{
	Open();
	director->ShowMenu();
	window->ResizeTo(499, 349);
	director->ScreenChanged();
	EXPECT_TRUE(director->MenuIsVisible()) << "a lower window leaves the control where it was";
	window->ResizeTo(599, 349);
	director->ScreenChanged();
	EXPECT_FALSE(director->MenuIsVisible());
	director->ShowMenu();
	EXPECT_EQ(Menu()->Stem(), ExpectedStem()) << "shown again below the control";
}

TEST_F(MenuTest, AWindowNarrowerThanTheMenuStillShowsIt)
{
	Open();
	window->ResizeTo(99, 349);
	director->ScreenChanged();
	// Laid out first at less than no width, the menu breaks at every word.
	ASSERT_LT(director->DisplayWidth(), 30);
	director->ShowMenu();
	ASSERT_TRUE(director->MenuIsVisible());
	EXPECT_EQ(Menu()->DisplayWidth(), Menu()->GetDocDisplayNode()->MaxLineWidth());
	EXPECT_GT(Menu()->DisplayWidth(), 0);
}

TEST_F(MenuTest, RunningAnActionHidesTheMenu)
{
	Open();
	director->ShowMenu();
	Menu()->DoDocAction("Paste()");
	EXPECT_FALSE(director->MenuIsVisible());
	EXPECT_EQ(director->pastes, 1);
	director->ShowMenu();
	director->DoDocAction("SavePosition()");
	EXPECT_FALSE(director->MenuIsVisible());
}

TEST_F(MenuTest, ItemsTheWindowDoesNotAllowAreGreyedAndTakeNoClick)
{
	Open();
	director->ShowMenu();
	// A fresh document: nothing to save, undo or redo; nothing selected.
	for (const char* action :
	     {"Save()", "Undo()", "Redo()", "Cut()", "Copy()", "Paste()", "app.NewMessage(E-mail Message)"}) {
		EXPECT_TRUE(Greyed(action)) << action;
		EXPECT_EQ(Str(Item(action)->GetProperty("action")), "") << action;
	}
	for (const char* action : {"app.NewDocument(XHTML Document)", "SavePosition()", "Close()"}) {
		EXPECT_FALSE(Greyed(action)) << action;
		EXPECT_EQ(Str(Item(action)->GetProperty("action")), action);
	}

	director->DoAction(new RecordingAction(log, "edit"));
	director->HideMenu();
	director->ShowMenu();
	EXPECT_FALSE(Greyed("Save()"));
	EXPECT_FALSE(Greyed("Undo()"));
	EXPECT_TRUE(Greyed("Redo()"));

	director->Undo();
	director->HideMenu();
	director->ShowMenu();
	EXPECT_TRUE(Greyed("Save()")) << "undone back to where it was saved: clean";
	EXPECT_TRUE(Greyed("Undo()"));
	EXPECT_FALSE(Greyed("Redo()"));
}

// The menu stays open through keys: what it shows must follow each change
// they make, as a menu opened afresh would show it.
TEST_F(MenuTest, AShownMenuGreysItsItemsAnewAfterEveryChange)
{
	Open();
	director->ShowMenu();
	EXPECT_TRUE(ShownGreyed("Undo()"));
	EXPECT_TRUE(ShownGreyed("Save()"));

	director->DoAction(new RecordingAction(log, "edit"));
	EXPECT_FALSE(ShownGreyed("Undo()"));
	EXPECT_FALSE(ShownGreyed("Save()"));
	EXPECT_TRUE(ShownGreyed("Redo()"));

	Key(Keys::EscKey, 0);
	EXPECT_TRUE(ShownGreyed("Undo()"));
	EXPECT_TRUE(ShownGreyed("Save()"));
	EXPECT_FALSE(ShownGreyed("Redo()"));

	Key(Keys::EscKey, Keys::shiftModifier);
	EXPECT_FALSE(ShownGreyed("Save()"));
	EXPECT_TRUE(ShownGreyed("Redo()"));

	Key("s", Keys::commandModifier);
	EXPECT_EQ(source->saves, 1);
	EXPECT_TRUE(ShownGreyed("Save()"));
	EXPECT_FALSE(ShownGreyed("Undo()"));
	ASSERT_TRUE(director->MenuIsVisible());
}

// What a menu item asks about: its argument names the action once it is
// evaluated, and the action text itself is never evaluated again.
class AskingItem : public StyleScriptable {
public:
	String GetScriptProperty(String name) override { return name == "its-action" ? String("Paste()") : name; }
	String FunctionCall(String function, String args, StyleScriptable* context) override
	{
		calls.push_back(Str(function));
		return StyleScriptable::FunctionCall(function, args, context);
	}
	std::vector<std::string> calls;
};

TEST_F(MenuTest, AskingWhetherAnActionIsAllowedNeverRunsIt)
{
	Open();
	AskingItem item;
	EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "its-action", &item)), "");
	EXPECT_TRUE(item.calls.empty()) << item.calls[0];
	EXPECT_EQ(director->pastes, 0);
	EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "app.NewDocument(XHTML Document)", &item)), "true");
	EXPECT_EQ(Str(director->FunctionCall("actionAllowed", "app.NewMessage(E-mail Message)", &item)), "");
	EXPECT_TRUE(app.calls.empty());
}

TEST_F(MenuTest, ADocumentOfTheMenusTypeCannotRunItsOwnText)
{
	// Shown in a window it takes the menus' stylesheet; its items must not
	// become commands.
	Open("<menu><menu-item key='Cmd-S' action='Save()'>Save</menu-item></menu>");
	Element* item = static_cast<Element*>(source->GetDocument()->DocumentElement()->FirstChild());
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(item, false));
	ASSERT_NE(display, nullptr);
	String action = display->GetProperty("action");
	action.detach();
	EXPECT_NE(Str(action), "Save()");
	director->DoDocAction(action);
	EXPECT_EQ(std::count(director->calls.begin(), director->calls.end(), "Save"), 0);
	EXPECT_EQ(source->saves, 0);
}

// The shipped menu and its stylesheet, with the fixed-metric test font in
// place of the desktop's (16 px: 8 px a character; the shortcuts at 8 px).
class FixedFontMenuTest : public MenuTest {
protected:
	FixedFontMenuTest()
	{
		namespace fs = std::filesystem;
		std::string style = Read(SourceDir() + "/Stylesheets/menu");
		Replace(style, "DejaVu Sans", "Tarnwick Test Fixed");
		Replace(style, "13px", "16px");
		Replace(style, "11px", "8px");
		fs::create_directories(data.File("Aux-Docs"));
		WriteFixedFontDefaults(data);
		data.Write("Stylesheets/menu", style);
		data.Write("Aux-Docs/window-menu", Read(SourceDir() + "/Aux-Docs/window-menu"));
		UseAppDirectory(data.Path());
	}
	static std::string Read(const std::string& path)
	{
		FILE* file = fopen(path.c_str(), "rb");
		std::string text;
		if (!file)
			return text;
		char buffer[4096];
		size_t got;
		while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
			text.append(buffer, got);
		fclose(file);
		return text;
	}
	static void Replace(std::string& text, const std::string& from, const std::string& to)
	{
		for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
			text.replace(at, from.size(), to);
	}

	TempFolder data;
};

TEST_F(FixedFontMenuTest, TheMenuIsLaidOutAsWideAsItsWidestItem)
{
	Open();
	director->ShowMenu();
	ASSERT_TRUE(director->MenuIsVisible());
	// The widest line, "Save window position", is 20 characters of 8 px;
	// the shortcuts are half as wide; the last group's bottom margin
	// stays outside the menu.
	EXPECT_TRUE(MatchesExpectedFile(DisplayTreeDump::Dump(Menu()->GetDocDisplayNode(), false),
	                                "menu/expected/TheMenuIsLaidOutAsWideAsItsWidestItem.txt"));
	EXPECT_EQ(Menu()->DocRect().Width(), 160);
	EXPECT_EQ(Menu()->DisplayWidth(), 160);
}

}  // namespace
