#pragma once

#include <string>
#include <vector>

// The documents the editor fuzzer edits: short XHTML pages with headings,
// paragraphs, lists, inline elements and preformatted text, a reply as the
// mail window shows it, a plain XML document without a stylesheet of its
// own, and the shipped prototypes of new documents (read from the data
// folder given, which ends with a slash).
std::vector<std::string> EditorDocuments(const std::string& dataFolder);
