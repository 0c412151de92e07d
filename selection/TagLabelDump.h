#pragma once

#include <string>

class Selection;

// The tag label a selection shows, as one line of text for the display
// tree's dumps: its name, its box in document coordinates and whether it is
// being edited. Empty when the selection shows none.
class TagLabelDump {
public:
	static std::string Describe(Selection* selection);
};
