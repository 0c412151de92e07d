/*
 * Gives tree nodes their shared behaviour: walking the links, finding the director at the root,
 * and resolving properties and fonts through the ancestors. An inherited lookup asks the node
 * first and then climbs, and a font is put together from such lookups. Stylesheet lookups share
 * one pointer per thread, which a TreePass sets and a PassPause hides for a while.
 */
#include "DisplayNode.h"

#include "CompositeDisplayNode.h"
#include "FontPrototypes.h"
#include "PixelLength.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "foundation/InternalException.h"
#include "style/StylePropertyId.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DisplayNode::~DisplayNode()
{
	// A display that dies with its DOM node leaves no dangling link.
	DetachFromParent();
}

void DisplayNode::Load(DisplayDirector* director)
{
	needsLoad = false;
	needsLayout = true;
}

void DisplayNode::NeedsLayoutAgain()
{
	needsLayout = true;
	for (DisplayNode* child = FirstChild(); child; child = child->NextSibling())
		child->NeedsLayoutAgain();
}

String DisplayNode::GetProperty(string_slice name)
{
	return String();
}

int DisplayNode::GetPropertyInPixels(string_slice name, bool inherit)
{
	String value = GetProperty(name);
	if (value.empty()) {
		// The ancestor that has the value also converts it, so an inherited em length is worked
		// out from that ancestor and not from this node's font.
		if (inherit && parent)
			return parent->GetPropertyInPixels(name, true);
		return 0;
	}
	// A font size in em is relative to the enclosing font.
	return PixelLength::Parse(value, [&]() -> Font* {
		// Asking for this node's own font would go round in circles where CurFont builds it with
		// GetSharedFont, which needs the font-size.
		if (string_slice("font-size") == name)
			return parent ? parent->CurFont() : nullptr;
		return CurFont();
	});
}

bool DisplayNode::DescendsFrom(DisplayNode* ancestor) const
{
	for (DisplayNode* node = parent; node; node = node->parent) {
		if (node == ancestor)
			return true;
	}
	return false;
}

DisplayNode* DisplayNode::PrevNodeInDoc() const
{
	for (const DisplayNode* node = this; node; node = node->parent) {
		if (node->previousSibling)
			return node->previousSibling;
	}
	return nullptr;
}

DisplayNode* DisplayNode::NextNodeInDoc() const
{
	// The node's own children are passed over: from the last child of a list's first item the
	// climb reaches the second item.
	for (const DisplayNode* node = this; node; node = node->parent) {
		if (node->nextSibling)
			return node->nextSibling;
	}
	return nullptr;
}

DisplayDirector* DisplayNode::GetDisplayDirector()
{
	DisplayNode* node = this;
	while (node->parent)
		node = node->parent;
	return node->OwnDirector();
}

namespace {

// The stylesheet of the tree whose pass runs on this thread, or null.
thread_local EditStylesheet* passStylesheet = nullptr;

}  // namespace

DisplayNode::TreePass::TreePass(DisplayNode* node)
{
	// A nested pass leaves outermost false, so its end does not clear the pointer the enclosing
	// pass still uses.
	if (passStylesheet)
		return;
	DisplayDirector* director = node->GetDisplayDirector();
	passStylesheet = director ? director->GetStylesheet() : nullptr;
	outermost = passStylesheet != nullptr;
}

DisplayNode::TreePass::~TreePass()
{
	if (outermost)
		passStylesheet = nullptr;
}

DisplayNode::PassPause::PassPause() : paused(passStylesheet)
{
	// A pass begun during the pause can become the outermost one and clear the pointer at its end;
	// the saved value comes back afterwards.
	passStylesheet = nullptr;
}

DisplayNode::PassPause::~PassPause()
{
	passStylesheet = paused;
}

EditStylesheet* DisplayNode::DirectorStylesheet()
{
	if (passStylesheet)
		return passStylesheet;
	DisplayDirector* director = GetDisplayDirector();
	if (!director)
		throw InternalException("An ElementDisplayNode couldn't find its Director");
	EditStylesheet* stylesheet = director->GetStylesheet();
	if (!stylesheet)
		throw InternalException("DisplayDirector has no stylesheet.");
	return stylesheet;
}

String DisplayNode::GetInheritedProperty(string_slice name)
{
	return InheritedProperty(name, StylePropertyId::Of(name));
}

String DisplayNode::InheritedProperty(string_slice name, int id)
{
	String value;
	if (id != StylePropertyId::none && FindInherited(id, value))
		return value;
	value = GetProperty(name);
	if (value.empty() && parent)
		value = parent->InheritedProperty(name, id);
	// Each level of the climb offers its answer for remembering, an empty one too, so a sibling
	// asking later can stop at the parent.
	if (id != StylePropertyId::none)
		RememberInherited(id, value);
	return value;
}

Font* DisplayNode::GetFont()
{
	return new Font(*GetSharedFont());
}

std::shared_ptr<Font> DisplayNode::SharedCurFont()
{
	Font* font = CurFont();
	return font ? std::make_shared<Font>(*font) : nullptr;
}

std::shared_ptr<Font> DisplayNode::GetSharedFont()
{
	// The family is the one value that must be found: a missing size gives 0, a missing style or
	// weight the normal face.
	String family = GetInheritedProperty("font-family");
	if (family.empty())
		throw InternalException("Couldn't find font-family.");
	int size = GetPropertyInPixels("font-size", true);
	int style = Font::Normal;
	if (GetInheritedProperty("font-style") == "italic")
		style |= Font::Italic;
	if (GetInheritedProperty("font-weight") == "bold")
		style |= Font::Bold;
	return FontPrototypes::Shared(family, size, style);
}

void DisplayNode::DetachFromParent()
{
	if (parent) {
		if (CompositeDisplayNode* composite = parent->AsCompositeDisplayNode())
			composite->UnlinkChildren(this, this);
	}
}
