#pragma once

#include "SmartQuote.h"

// The ASCII double quote shown as a left or right double quotation mark.
class SmartDoubleQuote : public SmartQuote {
public:
	using SmartQuote::SmartQuote;

	string_slice DisplayString() override { return IsOpen() ? "\xE2\x80\x9C" : "\xE2\x80\x9D"; }
	const char* ClassName() const override { return "SmartDoubleQuote"; }
};
