/*
 * Turns style text into colours, numbers and evaluated strings. Colour parsing picks a notation by
 * its prefix and hands the pieces to the component and hex readers. Eval scans an expression left
 * to right, asking the current object about each name; an answer that ParseObj resolves to a live
 * object becomes the current one, and other answers are collected as output. Functions receive
 * their arguments unevaluated and take them apart with NextArg.
 */
#include "StyleParser.h"

#include "ScriptHandles.h"
#include "StyleScriptable.h"
#include "foundation/qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct NamedColor {
	const char* name;
	rgb_color color;
};

// Half-strength channels differ on purpose: 127 for navy, olive, purple and
// teal, 128 for gray, green and maroon.
const NamedColor namedColors[] = {
	{"aqua", {0, 255, 255, 255}},    {"black", {0, 0, 0, 255}},        {"blue", {0, 0, 255, 255}},
	{"fuchsia", {255, 0, 255, 255}}, {"gray", {128, 128, 128, 255}},   {"grey", {128, 128, 128, 255}},
	{"green", {0, 128, 0, 255}},     {"lime", {0, 255, 0, 255}},       {"maroon", {128, 0, 0, 255}},
	{"navy", {0, 0, 127, 255}},      {"olive", {127, 127, 0, 255}},    {"purple", {127, 0, 127, 255}},
	{"red", {255, 0, 0, 255}},       {"silver", {192, 192, 192, 255}}, {"teal", {0, 127, 127, 255}},
	{"yellow", {255, 255, 0, 255}},  {"white", {255, 255, 255, 255}},
};

constexpr rgb_color black = {0, 0, 0, 255};

int HexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// The text between the opening "name(" and the last byte, whatever that is.
string_slice Inside(string_slice text, unsigned int openingLength)
{
	// Text no longer than the opening would put the slice's end before its start. "rgb(1,2,3)"
	// with 4 gives "1,2,3".
	if (text.length() <= openingLength)
		return string_slice();
	return string_slice(text.begin() + openingLength, text.end() - 1);
}

// Reads up to four comma-separated channels; missing ones stay 0.
void ReadChannels(string_slice list, unsigned char* channels, int count)
{
	string_slice rest = list;
	for (int i = 0; i < count; ++i) {
		string_slice remaining = rest;  // separate writes its rest first
		string_slice piece = remaining.separate(",", &rest);
		channels[i] = StyleParser::ParseColorComponent(piece.trim());
	}
}

// Detaches the result so that it keeps its own bytes when the slice points into a local buffer.
String Owned(string_slice text)
{
	String result(text);
	result.detach();
	return result;
}

// The handle of an object that has died counts as plain text, since its number finds nothing.
bool IsHandleAnswer(const String& answer, StyleScriptable*& object)
{
	object = StyleParser::ParseObj(answer);
	return object != nullptr;
}

}  // namespace

rgb_color StyleParser::ParseColor(String text)
{
	string_slice color = string_slice(text).trim();
	if (color.startsWith("#")) {
		string_slice digits = color.substr(1, ~0u);
		if (digits.length() == 6)
			return {(unsigned char) ParseHex(digits.substr(0, 2)), (unsigned char) ParseHex(digits.substr(2, 2)),
			        (unsigned char) ParseHex(digits.substr(4, 2)), 255};
		// Each short digit is doubled: "#f80" gives 15 * 17 = 255, 8 * 17 = 136 and 0.
		if (digits.length() == 3)
			return {(unsigned char) DoubleHexDigit(ParseHex(digits.substr(0, 1))),
			        (unsigned char) DoubleHexDigit(ParseHex(digits.substr(1, 1))),
			        (unsigned char) DoubleHexDigit(ParseHex(digits.substr(2, 1))), 255};
		// Any other number of digits gives black.
		return black;
	}
	if (color.startsWith("rgb(")) {
		unsigned char channels[3];
		ReadChannels(Inside(color, 4), channels, 3);
		return {channels[0], channels[1], channels[2], 255};
	}
	if (color.startsWith("rgba(")) {
		unsigned char channels[4];
		ReadChannels(Inside(color, 5), channels, 4);
		return {channels[0], channels[1], channels[2], channels[3]};
	}
	for (const NamedColor& named : namedColors) {
		if (color == named.name)
			return named.color;
	}
	return black;
}

unsigned char StyleParser::ParseColorComponent(string_slice text)
{
	if (text.empty())
		return 0;
	long value;
	// Multiplies before dividing to keep the precision: "50%" is 50 * 255 / 100 = 127.
	if (text.endsWith("%"))
		value = (long) text.substr(0, text.length() - 1).asInt() * 255 / 100;
	else
		value = text.asInt();
	// Keeps the low eight bits, so 300 becomes 44, not 255.
	return (unsigned char) (value & 0xFF);
}

unsigned long StyleParser::ParseHex(string_slice text)
{
	unsigned long value = 0;
	for (char c : text) {
		// Other characters are skipped without ending the number: "1g2" reads as hex 12, which is
		// 18.
		int digit = HexDigit(c);
		if (digit >= 0)
			value = value * 16 + (unsigned long) digit;
	}
	return value;
}

long StyleParser::ParseInt(string_slice text)
{
	// Wraps rather than overflowing on absurdly long digit runs.
	unsigned long magnitude = 0;
	bool negative = false;
	// A minus counts wherever it stands and a second one cancels it: "1-2" gives -12 and "--5"
	// gives 5.
	for (char c : text) {
		if (c >= '0' && c <= '9')
			magnitude = magnitude * 10 + (unsigned long) (c - '0');
		else if (c == '-')
			negative = !negative;
	}
	// Negates while still unsigned, where wrapping is well defined.
	return negative ? (long) (0 - magnitude) : (long) magnitude;
}

String StyleParser::Eval(String expression, StyleScriptable* context)
{
	// Without an object, names and calls are plain text.
	StyleScriptable plain;
	if (!context)
		context = &plain;
	StyleScriptable* current = context;
	qstring output;
	bool wrote = false;
	const char* end = expression.end();
	const char* remainder = expression.begin();
	const char* p = remainder;
	StyleScriptable* object;
	while (p < end) {
		if (*p == '.') {
			// With an object that answers names with themselves, "12.5" survives: "12" is no
			// handle, so "12." is written, and the tail "5" completes it.
			String name = string_slice(remainder, p).trim();
			remainder = p = p + 1;
			String answer = current->GetScriptProperty(name);
			if (IsHandleAnswer(answer, object))
				current = object;
			else {
				output += answer;
				output += '.';
				wrote = true;
			}
		}
		else if (*p == '(') {
			String name = string_slice(remainder, p).trim();
			const char* close = p + 1;
			// Counts nesting to find the matching parenthesis, so "if(f(a),b)" passes "f(a),b". If
			// none matches, the arguments run to the end of the expression.
			for (int depth = 1; close < end; ++close) {
				if (*close == '(')
					++depth;
				else if (*close == ')' && --depth == 0)
					break;
			}
			String args = string_slice(p + 1, close);
			remainder = p = close < end ? close + 1 : end;
			// The walk may have moved to another object, but the arguments belong to the starting
			// one, so context is passed along with them.
			String answer = current->FunctionCall(name, args, context);
			if (IsHandleAnswer(answer, object))
				current = object;
			else {
				output += answer;
				wrote = true;
			}
		}
		else
			++p;
	}
	// The tail after the last "." or ")" is asked for as a property too, even when it is empty.
	String last = current->GetScriptProperty(string_slice(remainder, end).trim());
	// A plain value, the usual case, comes back without a copy.
	if (!wrote)
		return last.trim();
	output += last;
	return Owned(string_slice(output).trim());
}

String StyleParser::NextArg(String& args)
{
	// Commas inside nested calls do not split: "f(a,b),c" returns "f(a,b)" and leaves "c". A stray
	// ")" takes the depth below 0, where commas still split.
	int depth = 0;
	for (const char* p = args.begin(); p < args.end(); ++p) {
		if (*p == '(')
			++depth;
		else if (*p == ')')
			--depth;
		else if (*p == ',' && depth <= 0) {
			unsigned int comma = (unsigned int) (p - args.begin());
			String first = args.substr(0, comma);
			args = args.substr(comma + 1, ~0u);
			return first;
		}
	}
	// The last argument empties args, so asking for more gives empty text.
	String all = args;
	args = String();
	return all;
}

StyleScriptable* StyleParser::ParseObj(String text)
{
	string_slice handle = text;
	if (!handle.startsWith("obj("))
		return nullptr;
	string_slice number = Inside(handle, 4);
	if (number.empty())
		return nullptr;
	return ScriptHandles::Find(number.asInt());
}
