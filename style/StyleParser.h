#pragma once

#include "app/rgb_color.h"
#include "foundation/String.h"

class StyleScriptable;

// Readers for the text of style values: colours and the numbers they are
// made of, and the expression language that stylesheets, menus and
// hotspots are written in. None of them fails: odd input gives black, the
// digits that are present, or literal text.
class StyleParser {
public:
	static rgb_color ParseColor(String text);
	static unsigned char ParseColorComponent(string_slice text);
	static unsigned long ParseHex(string_slice text);
	static unsigned long DoubleHexDigit(unsigned long digit) { return digit * 17; }
	static long ParseInt(string_slice text);

	// Walks the expression against the context object: names before a "."
	// are its properties, names before "(...)" its functions, and an answer
	// that is a handle "obj(N)" moves the walk to that object.
	static String Eval(String expression, StyleScriptable* context);
	// Removes and returns the first argument (split at a comma outside
	// parentheses, untrimmed).
	static String NextArg(String& args);
	// The live object named by a handle, or null.
	static StyleScriptable* ParseObj(String text);
};
