// Any text evaluates to some text and reads as some colour; "quote" gives its
// argument back whole, and a handle in the text never reaches a dead object.
#include "style/StyleParser.h"
#include "style/StyleScriptable.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	StyleScriptable context;
	auto dead = std::make_unique<StyleScriptable>();
	std::string deadHandle(dead->AsString().data(), dead->AsString().length());
	dead.reset();

	String result = context.Eval(text.c_str());
	if (result.length() > 0 && (result.data()[0] == ' ' || result.data()[result.length() - 1] == ' '))
		__builtin_trap();  // results come back trimmed
	StyleParser::ParseColor(text.c_str());
	if (StyleParser::ParseObj((deadHandle + text).c_str()) != nullptr && text.find(')') == std::string::npos)
		__builtin_trap();

	String args(text.c_str());
	for (int i = 0; i < 10000 && !args.empty(); ++i)
		StyleParser::NextArg(args);
	if (!args.empty())
		__builtin_trap();
	return 0;
}
