#pragma once

#include <string>

class Node;

// A compact, readable picture of a subtree for comparing in tests:
//   E:tag{name=...}(children)  T"text"  C"cdata"  !"comment"  ?target"data"  &name
std::string TreeDump(Node* node);
// The top-level children of a node, separated by blanks.
std::string ChildrenDump(Node* node);
