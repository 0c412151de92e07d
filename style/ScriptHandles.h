#pragma once

class StyleScriptable;

// The numbers behind "obj(N)" handles. Windows run on threads of their own,
// so the table is locked; numbers only grow, so a handle kept past its
// object's death can never reach a newer object.
class ScriptHandles {
public:
	// The object's number, given on first use.
	static long NumberOf(const StyleScriptable* object);
	// The live object with that number, or null.
	static StyleScriptable* Find(long number);
	// Called as an object dies.
	static void Forget(const StyleScriptable* object);
};
