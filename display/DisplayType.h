#pragma once

// What a display node is in the tree, or what the stylesheet asks it to be.
enum class DisplayType { Block = 0, Inline = 1 };
