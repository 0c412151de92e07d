#pragma once

#include "CompositeDisplayNode.h"
#include "style/StyleScriptable.h"

#include <memory>

// The display of one DOM element, and the object its stylesheet values are
// evaluated against ("tag-name", "contents", "director", "attr(name)").
class ElementDisplayNode : public CompositeDisplayNode, public StyleScriptable {
public:
	explicit ElementDisplayNode(Element* element);
	~ElementDisplayNode() override;

	DisplayType DeclaredDisplayType() override;
	bool IsDisposable() override { return false; }
	void Load(DisplayDirector* director) override;
	void UpdateProperties() override;
	String GetProperty(string_slice name) override;
	Font* CurFont() override;
	std::shared_ptr<Font> SharedCurFont() override;
	Node* FirstNode() override;
	Node* LastNode() override;
	bool CanSelectAcross() override { return true; }
	// A link or action element: a block or inline hotspot of this node.
	Hotspot* GetHotspot(DisplayDirector* director) override;
	// The element as a whole: a block element as a block, an empty inline
	// element with an empty placeholder as the caret in it, any other
	// inline element with something to outline as an inline run.
	Selection* GetSelection() override;
	const char* ClassName() const override { return "ElementDisplayNode"; }

	void NodeDying() override;

	String GetScriptProperty(String name) override;
	String FunctionCall(String function, String args, StyleScriptable* context) override;

	Element* GetElement() const { return element; }

	// The names GetScriptProperty answers with something of this element.
	static bool AnswersScriptName(string_slice name);
	// A value that evaluates to itself against any element: no call, and
	// no name the element answers.
	static bool IsPlainValue(string_slice value);

private:
	Element* element;
	std::shared_ptr<Font> font;
};
