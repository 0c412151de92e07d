/*
 * Queues, without running them, the steps that replace an element's children with one new text.
 */
#include "ElementContents.h"

#include "AddCharsAction.h"
#include "CompositeAction.h"
#include "MoveNodesAction.h"
#include "NewTextAction.h"
#include "RemoveNodesAction.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void ElementContents::AddReplacement(CompositeAction* composite, Element* element, string_slice text)
{
	if (element->HasChildNodes())
		composite->AddAction(new RemoveNodesAction(element->FirstChild(), element->LastChild()));
	auto* newText = new NewTextAction(element->OwnerDocument());
	composite->AddAction(newText);
	composite->AddAction(new MoveNodesAction(newText->GetText(), newText->GetText(), element, nullptr));
	// As the last member this one decides on merging for the composite, so further typing at the
	// end of the text joins it.
	composite->AddAction(new AddCharsAction(text, newText->GetText(), 0));
}
