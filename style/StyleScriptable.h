#pragma once

#include "foundation/String.h"

// Base of every object the expression language can reach. An object travels
// through the language as its handle text "obj(N)"; the number names this
// object while it lives and is never given to another one.
class StyleScriptable {
public:
	StyleScriptable() = default;
	StyleScriptable(const StyleScriptable&) = delete;
	StyleScriptable& operator=(const StyleScriptable&) = delete;
	virtual ~StyleScriptable();

	// By default a name stands for itself.
	virtual String GetScriptProperty(String name);
	// By default "if" and "quote"; any other call comes back as its own text.
	virtual String FunctionCall(String function, String args, StyleScriptable* context);

	String Eval(String expression);
	static String NextArg(String& args);
	// This object's handle, owning its bytes.
	String AsString() const;
};
