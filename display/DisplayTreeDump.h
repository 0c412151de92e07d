#pragma once

#include <string>

class DisplayNode;

// The display tree as indented text, one node a line: class, element,
// block geometry (top, height, left, width, collapsed margins), and for
// texts their font and every glyph with its position, line and width.
// Layout tests compare these dumps, so a change shows as a readable diff.
class DisplayTreeDump {
public:
	static std::string Dump(DisplayNode* root, bool withGlyphs = true);

private:
	static void DumpNode(std::string& out, DisplayNode* node, int depth, bool withGlyphs);
};
