/*
 * Picks a paper size by name or from the locale's territory, with A4 as the fallback when the
 * locale settles nothing.
 */
#include "PaperSize.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

const PaperSize PaperSize::a4 = {"a4", 595.276, 841.89};
const PaperSize PaperSize::letter = {"letter", 612, 792};

const PaperSize* PaperSize::Named(string_slice name)
{
	for (const PaperSize* paper : {&a4, &letter}) {
		size_t length = strlen(paper->name);
		if (name.length() == length && strncasecmp(name.begin(), paper->name, length) == 0)
			return paper;
	}
	return nullptr;
}

const PaperSize& PaperSize::ForLocale(string_slice locale)
{
	// language[_TERRITORY][.codeset][@modifier]
	const char* territory = nullptr;
	for (const char* c = locale.begin(); c < locale.end() && *c != '.' && *c != '@'; ++c) {
		if (*c == '_') {
			territory = c + 1;
			break;
		}
	}
	if (!territory || locale.end() - territory < 2)
		return a4;
	// The territory must be exactly two letters: "en_US.UTF-8" gives letter, "en_USA" gives A4.
	// The end is tested first, so nothing past the slice is read.
	bool twoLetters = territory + 2 == locale.end() || territory[2] == '.' || territory[2] == '@';
	if (twoLetters && (strncmp(territory, "US", 2) == 0 || strncmp(territory, "CA", 2) == 0))
		return letter;
	return a4;
}

const PaperSize& PaperSize::FromEnvironment()
{
	// The first variable that is set and not empty decides, even if its locale names no territory.
	for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
		const char* value = getenv(name);
		if (value && *value)
			return ForLocale(value);
	}
	return a4;
}
