#pragma once

#include <string>

// The text of an HTML body, as a mail reader shows it: blocks become
// paragraphs (separated by empty lines), <br> a line break, character
// references their characters, and a link's address follows its text in
// angle brackets so that it stays a link. Scripts, styles and the head are
// left out. Any input is accepted.
class HtmlText {
public:
	static std::string Convert(const std::string& html);
};
