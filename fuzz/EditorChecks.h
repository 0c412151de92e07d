#pragma once

#include <string>

class Document;
class WindowDirector;

// The document as a file of it is written.
std::string WrittenDocument(Document* document);

// What is wrong with the window's document and display tree after a step,
// or empty: the DOM's parent, child and sibling links hold, every text
// with content is shown, the display tree is the one a fresh build gives
// (once no block waits to be laid out)
// (the random edit tests' checks), and the document written as a file
// reads back into the same tree.
std::string EditorFault(WindowDirector* director);
