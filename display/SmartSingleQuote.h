#pragma once

#include "SmartQuote.h"

// The apostrophe shown as a left or right single quotation mark.
class SmartSingleQuote : public SmartQuote {
public:
	using SmartQuote::SmartQuote;

	string_slice DisplayString() override { return IsOpen() ? "\xE2\x80\x98" : "\xE2\x80\x99"; }
	const char* ClassName() const override { return "SmartSingleQuote"; }
};
