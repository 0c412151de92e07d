/*
 * Keeps one shared face for each family, size and style asked for, building it on first request
 * and holding it for the life of the process.
 */
#include "FontCatalog.h"

#include "FixedTestFace.h"
#include "FontAliases.h"
#include "PangoFace.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

[[maybe_unused]] static constexpr bool useAssertions = true;

std::shared_ptr<const FontFace> FontCatalog::Resolve(const char* family, int size, int style)
{
	static std::mutex mutex;
	static std::map<std::tuple<std::string, int, int>, std::shared_ptr<const FontFace>> faces;
	// Held while a face is built, so a second thread asking for the same one waits and then finds
	// it.
	std::lock_guard<std::mutex> guard(mutex);
	// Only the two low style bits count: style 5 shares the face of style 1.
	auto key = std::make_tuple(std::string(family), size, style & 3);
	auto found = faces.find(key);
	if (found != faces.end())
		return found->second;
	std::shared_ptr<const FontFace> face;
	if (strcmp(family, FixedTestFace::familyName) == 0)
		face = std::make_shared<FixedTestFace>(size, style & 3);
	else {
		// The program's own names must resolve from the first match on.
		FontAliases::LoadOnce();
		face = std::make_shared<PangoFace>(family, size, style & 3);
	}
	faces[key] = face;
	return face;
}
