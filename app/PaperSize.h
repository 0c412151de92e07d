#pragma once

#include "foundation/string_slice.h"

// A paper size for printing, in points.
struct PaperSize {
	const char* name;
	double width;
	double height;

	static const PaperSize a4;
	static const PaperSize letter;

	// "a4" or "letter", in any case; null for another name.
	static const PaperSize* Named(string_slice name);
	// Letter where the locale's territory uses it (the United States and
	// Canada), A4 everywhere else.
	static const PaperSize& ForLocale(string_slice locale);
	// The paper of the locale the C library would take for LC_PAPER.
	static const PaperSize& FromEnvironment();
};
