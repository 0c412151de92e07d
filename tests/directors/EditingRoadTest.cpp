/*
 * Plays pointer presses and keystrokes into a WindowDirector and checks the text, selection and
 * opened links that follow. FirstLine turns a paragraph and an x offset into a view point, Click
 * and Key send the input, and Contents reads the paragraph back from the document. Keys act at the
 * caret a click has left, so a test that types has to click first.
 */
#include "ScriptedPointer.h"

#include "app/Keys.h"
#include "app/NativeView.h"
#include "app/Platform.h"
#include "app/View.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "display/BlockableDisplayNode.h"
#include "display/DisplayNode.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "selection/Selection.h"
#include "tests/support/DocumentFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// A real document in a window that is never shown: clicks and keys take
// the road a user's would, through the display tree's own searches.
class EditingRoadTest : public WindowFixture<WindowDirector, ScriptedPlatform> {
protected:
	EditingRoadTest()
	{
		source = OpenWindow(
			new MemorySource("<html><body><p>Hello world</p>"
		                     "<p>Follow <a href='https://example.org/x'>this link</a> now.</p></body></html>"),
			Rectangle(100, 50, 599, 449));
	}

	Element* Paragraph(int index)
	{
		Node* body = source->GetDocument()->DocumentElement()->FirstChild();
		Node* paragraph = body->FirstChild();
		// The walk does not check for the last sibling, so the index must name an existing
		// paragraph: 0 is the greeting, 1 the one with the link.
		for (int i = 0; i < index; i++)
			paragraph = paragraph->NextSibling();
		return static_cast<Element*>(paragraph);
	}
	// The view point a few pixels into the first line of a paragraph.
	BPoint FirstLine(int index, float x)
	{
		DisplayNode* display = director->DisplayNodeFor(Paragraph(index), false);
		BlockableDisplayNode* block = display ? display->AsBlockableDisplayNode() : nullptr;
		// A fatal assertion cannot be used in a function that returns a value, so a missing block
		// is reported here and y falls back to 0.
		EXPECT_NE(block, nullptr);
		return director->DocToView(BPoint(x, block ? (float) block->Top() + 4 : 0));
	}
	std::string Contents(int index)
	{
		String text = DOMUtils::NodeContents(Paragraph(index));
		return std::string(text.data(), text.length());
	}
	void Click(BPoint at)
	{
		// The press and the release at the same point are queued first, so they are ready for any
		// button tracking inside MouseDown.
		platform.peer->Play({{at, Keys::primaryButton}, {at, 0}});
		view->SetCurModifiers(0);
		view->SetCurClicks(1);
		director->MouseDown((int) at.x, (int) at.y);
		platform.peer->Stop();
	}
	void Key(string_slice key, int modifiers = 0)
	{
		// Set on each key, so a modifier from the key before does not carry over.
		view->SetCurModifiers(modifiers);
		director->KeyDown(key);
	}

	MemorySource* source = nullptr;
};

}  // namespace

TEST_F(EditingRoadTest, AClickRightOfALinePutsTheCaretAtItsEndAndTypingGoesThere)
{
	Click(FirstLine(0, (float) director->DisplayWidth() - 2));
	ASSERT_NE(director->GetSelection(), nullptr);
	Key("!");
	Key("?");
	EXPECT_EQ(Contents(0), "Hello world!?");
	// Here Escape undoes and Shift with Escape redoes.
	Key(Keys::EscKey);
	EXPECT_EQ(Contents(0), "Hello world") << "the typing was one step";
	Key(Keys::EscKey, Keys::shiftModifier);
	EXPECT_EQ(Contents(0), "Hello world!?");
}

TEST_F(EditingRoadTest, PastingWithTheMenuKeyPutsTheClipboardTextAtTheCaret)
{
	Click(FirstLine(0, (float) director->DisplayWidth() - 2));
	platform.SetClipboardText(" again");
	Key("v", Keys::commandModifier);
	EXPECT_EQ(Contents(0), "Hello world again");
	platform.SetClipboardText("");
	Key("v", Keys::commandModifier);
	EXPECT_EQ(Contents(0), "Hello world again") << "an empty clipboard pastes nothing";
	StyleScriptable caller;
	// The caret is still there, so it is the empty clipboard that rules out pasting.
	EXPECT_TRUE(director->FunctionCall("actionAllowed", "Paste()", &caller).empty());
	EXPECT_TRUE(director->FunctionCall("actionAllowed", "Copy()", &caller).empty()) << "a caret has nothing to copy";
}

TEST_F(EditingRoadTest, AClickOnALinkOpensItEvenWithoutPointerMotionBeforeIt)
{
	BPoint over;
	bool found = false;
	// Where the link starts depends on the text's layout, so the line is probed every three
	// pixels; the loop stops at the first hit, which leaves that point in "over".
	for (float x = 0; x < (float) director->DisplayWidth() && !found; x += 3) {
		over = FirstLine(1, x);
		found = director->UpdateHotspot(over);
	}
	ASSERT_TRUE(found);
	// The pointer last seen away from the link, then a press on it.
	EXPECT_FALSE(director->UpdateHotspot(FirstLine(0, 2)));
	Click(over);
	EXPECT_EQ(platform.OpenedURIs(), std::vector<std::string>{"https://example.org/x"});
	EXPECT_EQ(director->GetSelection(), nullptr) << "the click went to the link, not to the text";
}

TEST_F(EditingRoadTest, ALinkUnderThePointerOpensWithAClickAndLeavesTheSelection)
{
	Click(FirstLine(0, (float) director->DisplayWidth() - 2));
	Selection* caret = director->GetSelection();
	ASSERT_NE(caret, nullptr);
	// Move the pointer along the line until it is over the link.
	BPoint over;
	bool found = false;
	for (float x = 0; x < (float) director->DisplayWidth() && !found; x += 3) {
		over = FirstLine(1, x);
		found = director->UpdateHotspot(over);
	}
	ASSERT_TRUE(found);
	Click(over);
	EXPECT_EQ(platform.OpenedURIs(), std::vector<std::string>{"https://example.org/x"});
	// Compares addresses: the selection must be the same object as before the click.
	EXPECT_EQ(director->GetSelection(), caret);
}
