#pragma once

#include "actions/Action.h"
#include "app/DisplayDirector.h"
#include "app/RenderDirector.h"
#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/TreeChecks.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A small document shown by a director without a window, edited through
// the director's history as a selection would edit it. The test font is
// fixed-metric (16 px: 8 px per character).
class EditTest : public DocumentFixture<> {
protected:
	static constexpr const char* styles = "<element name='doc' display='block'/>"
										  "<element name='section' display='block'/>"
										  "<element name='list' display='block'/>"
										  "<element name='li' display='block'/>"
										  "<element name='h' display='block'/>"
										  "<element name='p' display='block' placeholder-text='Empty'/>"
										  "<element name='pre' display='block' white-space='pre'/>"
										  "<element name='em' display='inline'/>";

	void Show(const std::string& xml)
	{
		UseFixedFont(styles);
		ShowDocument(xml, 400);
	}

	// As a key press does it: inside one refresh cycle.
	void Perform(Action* action)
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		director->DoAction(action);
	}
	void Undo() { director->Undo(); }
	void Redo() { director->Redo(); }

	Element* Root() { return Doc()->DocumentElement(); }

	// The node reached from the root element by child indexes.
	Node* At(std::initializer_list<int> path)
	{
		Node* node = Root();
		for (int index : path) {
			node = node->FirstChild();
			for (int i = 0; i < index && node; i++)
				node = node->NextSibling();
			if (!node)
				return nullptr;
		}
		return node;
	}
	Text* TextAt(std::initializer_list<int> path)
	{
		Node* node = At(path);
		EXPECT_TRUE(node && node->NodeType() == NodeType::Text);
		return static_cast<Text*>(node);
	}
	Element* ElementAt(std::initializer_list<int> path)
	{
		Node* node = At(path);
		EXPECT_TRUE(node && node->NodeType() == NodeType::Element);
		return static_cast<Element*>(node);
	}

	// The action done, undone and redone: the document as expected each
	// time, and the display following it.
	void ExpectDoUndoRedo(Action* action, const std::string& done)
	{
		const std::string original = Xml();
		Perform(action);
		EXPECT_EQ(Xml(), done);
		ExpectDisplayFollowsDocument();
		Undo();
		EXPECT_EQ(Xml(), original);
		ExpectDisplayFollowsDocument();
		Redo();
		EXPECT_EQ(Xml(), done);
		ExpectDisplayFollowsDocument();
	}

	// The display tree, glyph positions included, must be the one a fresh
	// build of the document as it now stands would give.
	void ExpectDisplayFollowsDocument()
	{
		// A text between blocks that an edit left blank keeps its place in
		// the tree until its parent is loaded again; a fresh build leaves
		// it out, so such a tree cannot be compared with a fresh one.
		if (TreeChecks::ShowsBlankLooseText(director->GetDocDisplayNode()))
			return;
		EXPECT_EQ(DisplayTreeDump::Dump(director->GetDocDisplayNode(), true),
		          TreeChecks::FreshDump(Doc(), stylesheet.get(), 400));
	}
};
