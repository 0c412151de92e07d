#include "StylePropertyId.h"

#include <cstring>
#include <string_view>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// The names read by the display tree, the structure rules, the hotspots
// and the Return key.
constexpr std::string_view names[StylePropertyId::count] = {
	"display",
	"placeholder-text",
	"placeholder-prints",
	"font-family",
	"font-size",
	"font-style",
	"font-weight",
	"color",
	"margin-left",
	"margin-right",
	"margin-top",
	"margin-bottom",
	"text-indent",
	"text-align",
	"white-space",
	"spell-check",
	"smart-punctuation",
	"link",
	"action",
	"special-split",
	"occurs",
	"text-block",
	"following-block",
	"page-break-after",
	"marker",
	"value",
};

constexpr size_t longest = 18;

// The numbers of the names of each length, ended by none.
struct ByLength {
	int ids[longest + 1][StylePropertyId::count + 1];

	constexpr ByLength() : ids()
	{
		for (size_t length = 0; length <= longest; ++length) {
			int n = 0;
			for (int id = 0; id < StylePropertyId::count; ++id) {
				if (names[id].size() == length)
					ids[length][n++] = id;
			}
			ids[length][n] = StylePropertyId::none;
		}
	}
};

constexpr ByLength byLength;

}  // namespace

int StylePropertyId::Of(string_slice name)
{
	size_t length = name.length();
	if (length == 0 || length > longest)
		return none;
	char last = name[(int) length - 1];
	for (const int* id = byLength.ids[length]; *id != none; ++id) {
		std::string_view candidate = names[*id];
		// The last byte first: many names share their start.
		if (candidate[length - 1] == last && memcmp(candidate.data(), name.begin(), length) == 0)
			return *id;
	}
	return none;
}
