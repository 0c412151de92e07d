/*
 * Turns a reference to a known entity into a text display of its character. For looks the name up
 * and makes a private text node only on a match, so a null result leaves nothing to clean up; the
 * destructor deletes that text.
 */
#include "EntityReferenceDisplayNode.h"

#include "dom/Document.h"
#include "dom/EntityReference.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct KnownEntity {
	const char* name;
	const char* character;
};

// The references met in converted pages; anything else still shows nothing.
constexpr KnownEntity knownEntities[] = {
	{"nbsp", "\u00A0"},   {"copy", "\u00A9"},   {"reg", "\u00AE"},   {"trade", "\u2122"},  {"mdash", "\u2014"},
	{"ndash", "\u2013"},  {"hellip", "\u2026"}, {"lsquo", "\u2018"}, {"rsquo", "\u2019"},  {"ldquo", "\u201C"},
	{"rdquo", "\u201D"},  {"laquo", "\u00AB"},  {"raquo", "\u00BB"}, {"middot", "\u00B7"}, {"bull", "\u2022"},
	{"deg", "\u00B0"},    {"times", "\u00D7"},  {"shy", "\u00AD"},   {"sect", "\u00A7"},   {"para", "\u00B6"},
	{"euro", "\u20AC"},   {"pound", "\u00A3"},  {"cent", "\u00A2"},  {"yen", "\u00A5"},    {"plusmn", "\u00B1"},
	{"frac12", "\u00BD"}, {"larr", "\u2190"},   {"rarr", "\u2192"},
};

}  // namespace

string_slice EntityReferenceDisplayNode::CharacterFor(string_slice name)
{
	// The first exact match wins. "nbsp" gives the no-break space, two bytes in UTF-8, while an
	// unlisted name gives an empty slice, which For takes as unknown.
	for (const KnownEntity& entity : knownEntities) {
		if (name == string_slice(entity.name))
			return string_slice(entity.character);
	}
	return string_slice();
}

EntityReferenceDisplayNode* EntityReferenceDisplayNode::For(EntityReference* reference)
{
	string_slice character = CharacterFor(reference->NodeName());
	if (character.length() == 0)
		return nullptr;
	return new EntityReferenceDisplayNode(Document::CreateTextNode(String(character)));
}

EntityReferenceDisplayNode::~EntityReferenceDisplayNode()
{
	// The pointer is fetched before watching stops, and the text is deleted last, when this node
	// no longer watches it.
	Text* character = GetText();
	StopWatching();
	delete character;
}
