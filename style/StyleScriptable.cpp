/*
 * Gives scriptable objects their default answers and their handles. A call may evaluate its
 * arguments through StyleParser, which in turn calls back into the objects' properties and
 * functions.
 */
#include "StyleScriptable.h"

#include "ScriptHandles.h"
#include "StyleParser.h"
#include "foundation/qstring.h"

#include <cstdio>

[[maybe_unused]] static constexpr bool useAssertions = true;

StyleScriptable::~StyleScriptable()
{
	// From here on the object's handle finds nothing.
	ScriptHandles::Forget(this);
}

String StyleScriptable::GetScriptProperty(String name)
{
	return name;
}

String StyleScriptable::FunctionCall(String function, String args, StyleScriptable* context)
{
	StyleScriptable* evaluator = context ? context : this;
	if (function == "if") {
		String condition = NextArg(args);
		String thenPart = NextArg(args);
		// Any non-empty result counts as true, even "0". Only the chosen branch is evaluated, and
		// a missing else part gives empty text.
		if (!StyleParser::Eval(condition, evaluator).empty())
			return StyleParser::Eval(thenPart, evaluator);
		String elsePart = NextArg(args);
		return StyleParser::Eval(elsePart, evaluator);
	}
	if (function == "quote")
		return args;
	qstring call(function);
	call += '(';
	call += args;
	call += ')';
	String result{string_slice(call)};
	// The text must outlive the local buffer it was built in.
	result.detach();
	return result;
}

String StyleScriptable::Eval(String expression)
{
	return StyleParser::Eval(expression, this);
}

String StyleScriptable::NextArg(String& args)
{
	return StyleParser::NextArg(args);
}

String StyleScriptable::AsString() const
{
	char handle[32];
	snprintf(handle, sizeof(handle), "obj(%ld)", ScriptHandles::NumberOf(this));
	String result{string_slice(handle)};
	result.detach();
	return result;
}
