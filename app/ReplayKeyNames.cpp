/*
 * Translates the key strokes of a replay script into the bytes and modifier bits of a key event.
 * Parse splits off the key, looks it up by name or takes it as a single character, and only then
 * reads the modifiers, because the meaning of Ctrl depends on the key.
 */
#include "ReplayKeyNames.h"

#include "Keys.h"
#include "foundation/UTF8Utils.h"

#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct NamedKeyByte {
	const char* name;
	char byte;
};

// The special keys by their usual X key names, with the bytes KeyDown
// receives for them.
constexpr NamedKeyByte namedKeys[] = {
	{"Return", Keys::returnByte},
	{"BackSpace", Keys::backspaceByte},
	{"Tab", Keys::tabByte},
	{"Delete", 0x7F},
	{"Escape", 0x1B},
	{"Left", 0x1C},
	{"Right", 0x1D},
	{"Up", 0x1E},
	{"Down", 0x1F},
	{"Home", 0x01},
	{"End", 0x04},
	{"Page_Up", 0x0B},
	{"Page_Down", 0x0C},
	{"space", ' '},
	{"plus", '+'},
	{"numbersign", '#'},
};

// What the modifier word of a key stroke adds; -1 when it is none.
int KeyModifierWord(const std::string& word, bool horizontalArrow, bool* shift)
{
	// Shift is also reported apart from its bit, since Parse has to capitalize the letter.
	if (word == "shift") {
		*shift = true;
		return Keys::shiftModifier;
	}
	if (word == "ctrl" || word == "control")
		return horizontalArrow ? Keys::optionModifier : Keys::commandModifier;
	if (word == "alt")
		return Keys::optionModifier;
	return -1;
}

}  // namespace

std::string ReplayKeyNames::NamedKey(const std::string& name)
{
	for (const NamedKeyByte& key : namedKeys) {
		if (name == key.name)
			return std::string(1, key.byte);
	}
	// Empty means no such name; Parse then tries the text as a literal character.
	return std::string();
}

bool ReplayKeyNames::Parse(const std::string& stroke, ReplayKey* key, std::string* error)
{
	// The key is what follows the last "+", so "ctrl++" is Ctrl with "+".
	size_t split;
	// A lone "+" is a key without modifiers. For "ctrl++" the split is at 4, leaving "ctrl" and
	// "+"; "ctrl+" leaves an empty name and is refused below.
	if (stroke.size() <= 1)
		split = std::string::npos;
	else if (stroke.compare(stroke.size() - 2, 2, "++") == 0)
		split = stroke.size() - 2;
	else
		split = stroke.rfind('+');
	std::string name = split == std::string::npos ? stroke : stroke.substr(split + 1);
	std::string modifiers = split == std::string::npos ? std::string() : stroke.substr(0, split);
	if (name.empty()) {
		*error = "\"" + stroke + "\" names no key";
		return false;
	}

	std::string bytes = NamedKey(name);
	if (bytes.empty()) {
		string_slice text(name.data(), (unsigned int) name.size());
		// Exactly one UTF-8 character is accepted, and its first byte must announce the full
		// length: "ö" passes with two bytes.
		if (UTF8Utils::CharsInString(text) != 1 || UTF8Utils::BytesForChar((unsigned char) name[0]) != name.size()) {
			*error = "unknown key \"" + name + "\"";
			return false;
		}
		bytes = name;
	}

	// The bytes of Left and Right in the table above.
	bool horizontalArrow = bytes.size() == 1 && (bytes[0] == 0x1C || bytes[0] == 0x1D);
	bool shift = false;
	int bits = 0;
	size_t start = 0;
	while (start < modifiers.size()) {
		size_t end = modifiers.find('+', start);
		if (end == std::string::npos)
			end = modifiers.size();
		std::string word = modifiers.substr(start, end - start);
		int bit = KeyModifierWord(word, horizontalArrow, &shift);
		if (bit < 0) {
			*error = "unknown modifier \"" + word + "\" (shift, ctrl or alt)";
			return false;
		}
		bits |= bit;
		start = end + 1;
	}
	// Both "A" and "shift+a" end as "A" with the shift bit. Only ASCII letters change case:
	// "shift+ö" keeps its bytes and just gets the bit.
	if (bytes.size() == 1 && bytes[0] >= 'A' && bytes[0] <= 'Z')
		bits |= Keys::shiftModifier;
	else if (shift && bytes.size() == 1 && bytes[0] >= 'a' && bytes[0] <= 'z')
		bytes[0] = (char) (bytes[0] - 'a' + 'A');
	// The key is written only here, so a refused stroke leaves it untouched.
	key->bytes = bytes;
	key->modifiers = bits;
	return true;
}

int ReplayKeyNames::PointerModifier(const std::string& word)
{
	if (word == "shift")
		return Keys::shiftModifier;
	if (word == "ctrl" || word == "control" || word == "alt")
		return Keys::optionModifier;
	return 0;
}
