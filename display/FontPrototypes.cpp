#include "FontPrototypes.h"

#include "app/Font.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

thread_local std::map<std::tuple<std::string, int, int>, std::unique_ptr<Font>> prototypes;

}  // namespace

Font* FontPrototypes::Make(string_slice family, int size, int style)
{
	auto key = std::make_tuple(std::string(family.begin(), family.length()), size, style);
	auto found = prototypes.find(key);
	if (found == prototypes.end())
		found = prototypes.emplace(std::move(key), std::make_unique<Font>(family, size, style)).first;
	return new Font(*found->second);
}
