#include "StylePropertyId.h"

#include <cstring>
#include <string_view>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// The names read by the display tree, the structure rules, the hotspots
// and the Return key.
constexpr std::string_view names[StylePropertyId::count] = {
	"display",     "placeholder-text", "placeholder-prints", "font-family",   "font-size",     "font-style",
	"font-weight", "color",            "margin-left",        "margin-right",  "margin-top",    "margin-bottom",
	"text-indent", "text-align",       "white-space",        "spell-check",   "smart-punctuation",
	"link",        "action",           "special-split",      "occurs",        "text-block",    "following-block",
	"page-break-after", "marker",      "value",
};

}  // namespace

int StylePropertyId::Of(string_slice name)
{
	size_t length = name.length();
	if (length == 0)
		return none;
	char first = name[0];
	char last = name[(int) length - 1];
	for (int id = 0; id < count; ++id) {
		std::string_view candidate = names[id];
		// The last byte too: many names share their start.
		if (candidate.size() != length || candidate[0] != first || candidate[length - 1] != last)
			continue;
		if (memcmp(candidate.data(), name.begin(), length) == 0)
			return id;
	}
	return none;
}
