#include "PlaceholderTextDisplayNode.h"

#include "app/DisplayDirector.h"
#include "dom/Document.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "style/EditStylesheet.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

Text* PrivateText(String text)
{
	// The stylesheet that gave the text may be replaced while it shows.
	text.detach();
	return Document::CreateTextNode(text);
}

}  // namespace

PlaceholderTextDisplayNode::PlaceholderTextDisplayNode(String text) : TextDisplayNode(PrivateText(text))
{
}

PlaceholderTextDisplayNode::~PlaceholderTextDisplayNode()
{
	Text* text = GetText();
	StopWatching();
	delete text;
}

String PlaceholderTextDisplayNode::GetProperty(string_slice name)
{
	EditStylesheet* stylesheet = DirectorStylesheet();
	return stylesheet->PropertyForElement(name, "#placeholder-text");
}

bool PlaceholderTextDisplayNode::IsEmpty() const
{
	return GetText()->Length() == 0;
}
