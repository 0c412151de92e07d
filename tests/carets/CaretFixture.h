#pragma once

#include "app/Keys.h"
#include "app/NativeView.h"
#include "dom/Element.h"
#include "app/View.h"
#include "display/FindSelectionContext.h"
#include "display/TextDisplayNode.h"
#include "dom/XMLStringWriter.h"
#include "selection/PointSelection.h"
#include "tests/display/DisplayFixture.h"
#include "tests/support/CaretText.h"

#include <string>
#include <vector>

// A director without a window that still has an input view, so that keys
// can carry modifiers as a window's would.
class KeyDirector : public RenderDirector {
public:
	// With firstView, only the document down to that y is laid out at
	// first.
	KeyDirector(DocumentSource* source, int imageWidth, EditStylesheet* stylesheet, int firstView = 0)
		: RenderDirector(source, imageWidth, stylesheet, 0, firstView),
		  native(new NativeView(Rectangle(0, 0, 399, 299), "keys", NativeView::followAllSides, NativeView::willDraw)),
		  view(native)
	{
	}
	~KeyDirector() override { delete native; }

	View* WindowView() override { return &view; }

	NativeView* native;
	DocumentView view;
};

// Documents in the fixed test font (8 px a character, ascent 11, lines 13
// high), edited through their carets as the window would: each key inside a
// refresh cycle, the replaced selections cleared after it.
class CaretTest : public DisplayTest {
protected:
	static constexpr const char* styles =
		"<element name='doc' display='block'/>"
		"<element name='p' display='block' margin-top='10px' margin-bottom='10px'/>"
		"<element name='pre' display='block' white-space='pre'/>"
		"<element name='em' display='inline'/>"
		"<element name='quote' display='block' special-split='p'/>"
		"<element name='label' display='block'><display-contents>Name: <all-contents/></display-contents></element>"
		// The shape a page keeps: a head and title, and a body, of which it
		// holds one, loose text going into paragraphs, a paragraph after a
		// heading, an element not shown, an item with a generated bullet.
		"<element name='head' display='block' occurs='once'/>"
		"<element name='title' display='block' occurs='once'/>"
		"<element name='body' display='block' occurs='once' text-block='p'/>"
		"<element name='box' display='block' text-block='p'/>"
		"<element name='h' display='block' following-block='p'/>"
		"<element name='hidden' display='none'/>"
		"<element name='item' display='block'><display-contents><display-element display='inline'>* "
		"</display-element><all-contents/></display-contents></element>";

	~CaretTest() override { keys.reset(); }

	void Open(const std::string& xml, int width = 400)
	{
		keys.reset();
		UseFixedFont(styles);
		OpenKeys(xml, width);
	}

	// The document under the stylesheet chosen, in a key director.
	void OpenKeys(const std::string& xml, int width, int firstView = 0)
	{
		keys.reset();
		source = std::make_unique<MemorySource>(xml, documentTitle);
		keys = std::make_unique<KeyDirector>(source.get(), ImageWidth(width), stylesheet.get(), firstView);
	}

	DocumentDisplayNode* Tree() { return keys->GetDocDisplayNode(); }
	std::string Dump() { return DisplayTreeDump::Dump(Tree(), true); }

	// The text displays of DOM texts, in document order.
	std::vector<TextDisplayNode*> Texts()
	{
		std::vector<TextDisplayNode*> found;
		Collect(Tree(), found);
		return found;
	}

	// Puts the caret at a byte offset of the n-th text.
	void CaretAt(int text, int offset)
	{
		TextDisplayNode* node = Texts().at((size_t) text);
		keys->SetSelection(node->GetSelectionAtOffset(offset));
		keys->ClearDeletedSelections();
	}

	// What a click at the document point selects, as the director asks.
	std::string Click(int x, int y)
	{
		FindSelectionContext context(x, y);
		return CaretTextOf(Tree()->BlockFindSelection(&context));
	}

	void Key(string_slice key, int modifiers = 0)
	{
		keys->view.SetCurModifiers(modifiers);
		if (Selection* selection = keys->GetSelection()) {
			DisplayDirector::RefreshCycle cycle(keys.get());
			selection->AcceptKey(key, keys.get());
		}
		keys->ClearDeletedSelections();
		keys->view.SetCurModifiers(0);
	}

	// Each UTF-8 character as one key.
	void Type(const std::string& text)
	{
		for (size_t i = 0; i < text.size();) {
			size_t length = 1;
			while (i + length < text.size() && ((unsigned char) text[i + length] & 0xC0) == 0x80)
				length++;
			Key(string_slice(text.data() + i, (unsigned int) length));
			i += length;
		}
	}

	void Paste(const char* text)
	{
		Selection* selection = keys->GetSelection();
		ASSERT_NE(selection, nullptr);
		ASSERT_TRUE(selection->CanPaste());
		{
			DisplayDirector::RefreshCycle cycle(keys.get());
			selection->Paste(String(text), keys.get());
		}
		keys->ClearDeletedSelections();
	}

	void Undo() { keys->Undo(); }
	void Redo() { keys->Redo(); }

	std::string Caret() { return CaretText(keys->GetSelection()); }
	PointSelection* CurrentCaret() { return dynamic_cast<PointSelection*>(keys->GetSelection()); }

	std::unique_ptr<KeyDirector> keys;

private:
	static void Collect(DisplayNode* node, std::vector<TextDisplayNode*>& found)
	{
		for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
			if (auto* text = dynamic_cast<TextDisplayNode*>(child)) {
				if (std::string(text->ClassName()) == "TextDisplayNode")
					found.push_back(text);
			}
			else
				Collect(child, found);
		}
	}
};
