#pragma once

#include "dom/Document.h"
#include "foundation/string_slice.h"

#include <memory>
#include <string>
#include <vector>

// Helpers shared by the message tests: trees of messages as XML text and
// messages written from trees, all in memory.
std::unique_ptr<Document> ParseMessage(const std::string& message);
std::string TreeXML(Document* document);
// The XML of the parsed message's tree.
std::string ParsedXML(const std::string& message);
// The message text written from the tree.
std::string WrittenMessage(Document* document);
// The tree borrows the text: keep it as long as the tree.
std::unique_ptr<Document> ParseXML(const std::string& xml);
// Written from a tree given as XML.
std::string WrittenFromXML(const std::string& xml);
std::vector<std::string> Words(string_slice text);
// The words of each text node under the node, taken node by node, so that
// neighbouring blocks do not run together.
std::vector<std::string> TextWords(Node* node);
unsigned long CountWords(string_slice text);
// As TextWords(node).size(), without gathering them.
unsigned long TextWordCount(Node* node);
// The number of text bytes under the node.
unsigned long TextLength(Node* node);
std::vector<std::string> Lines(const std::string& text);
