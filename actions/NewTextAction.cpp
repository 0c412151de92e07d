/*
 * Makes an empty text at construction and deletes it unless the action is done.
 */
#include "NewTextAction.h"

#include "dom/Document.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

NewTextAction::NewTextAction(Document* document) : text(Document::CreateTextNode(""))
{
}

NewTextAction::~NewTextAction()
{
	if (!IsDone())
		delete text;
}
