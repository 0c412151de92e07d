#pragma once

#include "foundation/DisplayableException.h"

#include <string>

// A send or post that did not happen, with the words that say why (the
// transport's own among them). It owns its text, which is made at run time.
class MailFailure : public DisplayableException {
public:
	explicit MailFailure(std::string text) : text(std::move(text)) {}

	const std::string& Text() const { return text; }
	void Display() const override;

private:
	std::string text;
};
