#pragma once

// Numeric node types, as in the W3C DOM Level 1 Core. There are no entity,
// document-type or notation nodes.
namespace NodeType {
constexpr unsigned short Element = 1;
constexpr unsigned short Attr = 2;
constexpr unsigned short Text = 3;
constexpr unsigned short CDATASection = 4;
constexpr unsigned short EntityReference = 5;
constexpr unsigned short ProcessingInstruction = 7;
constexpr unsigned short Comment = 8;
constexpr unsigned short Document = 9;
constexpr unsigned short DocumentFragment = 11;
}  // namespace NodeType
