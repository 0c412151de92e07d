/*
 * Do moves the tail of the text into newText and inserts that node after it; Undo takes the node
 * out and joins the two again. The same node serves every redo, so it has to be empty whenever the
 * action is not done.
 */
#include "SplitTextAction.h"

#include "CaretPlacement.h"
#include "dom/Document.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

SplitTextAction::SplitTextAction(Text* text, unsigned long offset)
	: text(text), offset(offset), newText(Document::CreateTextNode(""))
{
	if (useAssertions && text == nullptr) {
		// A constructor that throws gets no destructor call, so newText is freed here.
		delete newText;
		throw InternalException("SplitTextAction: No text to split.");
	}
}

SplitTextAction::~SplitTextAction()
{
	if (!IsDone())
		delete newText;
}

void SplitTextAction::Do(DisplayDirector* director)
{
	Node* parent = text->ParentNode();
	if (useAssertions && parent == nullptr)
		throw InternalException("SplitTextAction::Do: The text has no parent.");
	CaretPlacement::Clear(director);
	// With 5 bytes and offset 2, the last 3 bytes move. An offset at or past the end moves
	// nothing, and an empty text is inserted.
	if (offset < text->Length()) {
		String tail = text->SubstringData(offset, text->Length() - offset);
		tail.detach();
		newText->AppendData(tail);
		text->DeleteData(offset, tail.length());
	}
	parent->InsertBefore(newText, text->NextSibling());
	Action::Do(director);
}

void SplitTextAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	if (Node* parent = newText->ParentNode())
		parent->RemoveChild(newText);
	text->AppendData(newText->Data());
	// Do appends to newText, so a tail left here would appear twice after a redo.
	newText->SetData("");
	Action::Undo(director);
}
