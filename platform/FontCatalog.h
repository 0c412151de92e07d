#pragma once

#include "app/FontFace.h"

#include <memory>

// Resolves a family, size and style to a face, once per combination. The
// test family is always there; every other name goes to fontconfig, with
// the program's font aliases loaded (FontAliases).
class FontCatalog {
public:
	static std::shared_ptr<const FontFace> Resolve(const char* family, int size, int style);
};
