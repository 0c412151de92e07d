/*
 * Keeps one font for each family, size and style asked for on a thread and hands it out shared, or
 * copied through Make. Entries are never removed, so a font stays alive while its thread runs.
 */
#include "FontPrototypes.h"

#include "app/Font.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct Prototype {
	std::string family;
	int size;
	int style;
	std::shared_ptr<Font> font;
};

// A document uses a handful of fonts: a list, its last find first.
thread_local std::vector<Prototype> prototypes;
// Stays a valid index once set, since the list only grows; the bounds test in Shared covers the
// empty list.
thread_local size_t lastFound = 0;

bool Matches(const Prototype& prototype, string_slice family, int size, int style)
{
	// Lengths are compared first, so memcmp reads equal sizes; an empty family skips it.
	return prototype.size == size && prototype.style == style && prototype.family.size() == family.length() &&
	       (family.empty() || memcmp(prototype.family.data(), family.begin(), family.length()) == 0);
}

}  // namespace

std::shared_ptr<Font> FontPrototypes::Shared(string_slice family, int size, int style)
{
	if (lastFound < prototypes.size() && Matches(prototypes[lastFound], family, size, style))
		return prototypes[lastFound].font;
	for (size_t i = 0; i < prototypes.size(); ++i) {
		if (Matches(prototypes[i], family, size, style)) {
			lastFound = i;
			return prototypes[i].font;
		}
	}
	auto font = std::make_shared<Font>(family, size, style);
	prototypes.push_back(Prototype{std::string(family.begin(), family.length()), size, style, font});
	lastFound = prototypes.size() - 1;
	return font;
}

Font* FontPrototypes::Make(string_slice family, int size, int style)
{
	return new Font(*Shared(family, size, style));
}
