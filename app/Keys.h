#pragma once

#include "foundation/string_slice.h"

// The one-byte key strings that KeyDown receives for the special keys, and
// the modifier and button bits of input events.
class Keys {
public:
	Keys();

	static string_slice PageUpKey;
	static string_slice PageDownKey;
	static string_slice HomeKey;
	static string_slice EndKey;
	static string_slice UpArrowKey;
	static string_slice DownArrowKey;
	static string_slice LeftArrowKey;
	static string_slice RightArrowKey;
	static string_slice EscKey;
	static string_slice DelKey;

	static constexpr int shiftModifier = 0x01;
	static constexpr int commandModifier = 0x02;
	static constexpr int controlModifier = 0x04;
	static constexpr int optionModifier = 0x40;

	static constexpr int primaryButton = 1;
	static constexpr int secondaryButton = 2;
	static constexpr int tertiaryButton = 4;

	// Bytes of the keys that arrive as control characters.
	static constexpr char backspaceByte = 0x08;
	static constexpr char tabByte = 0x09;
	static constexpr char returnByte = 0x0A;

private:
	static const char specialKeys[10];
	static Keys initializer;
};
