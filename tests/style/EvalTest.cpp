/*
 * Feeds literal expressions to the style evaluator and compares the text that comes back. A bare
 * StyleScriptable is the context where the default answers matter; Probe takes its place where a
 * test must see which properties were asked for and which calls arrived. An object is passed
 * through expressions as text: AsString gives its handle, and ParseObj turns that back into a
 * pointer while the object lives. The later tests check these handles and the splitting of
 * argument text by NextArg.
 */
#include "style/StyleParser.h"
#include "style/StyleScriptable.h"

#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(const String& s)
{
	return std::string(s.data(), s.length());
}

// Answers a few properties and records every function call it gets.
class Probe : public StyleScriptable {
public:
	std::map<std::string, String> properties;
	struct Call {
		std::string function, args;
		StyleScriptable* context;
	};
	std::vector<Call> calls;
	std::vector<std::string> asked;

	String GetScriptProperty(String name) override
	{
		asked.push_back(Text(name));
		auto it = properties.find(Text(name));
		// An entry stored with an empty value answers empty, while a name that is not stored gets
		// the base class's answer.
		return it == properties.end() ? StyleScriptable::GetScriptProperty(name) : it->second;
	}
	String FunctionCall(String function, String args, StyleScriptable* context) override
	{
		// Recorded before the name is looked at, so calls that the base class handles, such as if,
		// count too.
		calls.push_back({Text(function), Text(args), context});
		if (function == "Send")
			return "sent";
		return StyleScriptable::FunctionCall(function, args, context);
	}
};

std::string Eval(const char* expression, StyleScriptable* context)
{
	return Text(StyleParser::Eval(expression, context));
}

TEST(Eval, PlainTextEvaluatesToItself)
{
	StyleScriptable plain;
	// A call that nothing answers is put back together as text, so the unclosed one gains its
	// missing parenthesis. The last case needs 999999 to be no live object's number.
	const std::pair<const char*, const char*> cases[] = {
		{"", ""},
		{"word", "word"},
		{"  word  ", "word"},
		{"12.5pt", "12.5pt"},
		{"a.b", "a.b"},
		{"rgb(1, 2, 3)", "rgb(1, 2, 3)"},
		{"f(a, g(b, c), d)", "f(a, g(b, c), d)"},
		{"unclosed(a, b", "unclosed(a, b)"},
		{"obj(999999)", "obj(999999)"},
	};
	for (auto [expression, expected] : cases)
		EXPECT_EQ(Eval(expression, &plain), expected) << expression;
}

TEST(Eval, WithoutAContextEverythingIsText)
{
	// The condition x is itself nonempty text here, so the second argument is chosen, and a.b
	// stays as written.
	EXPECT_EQ(Eval("if(x, a.b, c)", nullptr), "a.b");
}

TEST(Eval, IfChoosesAndQuoteKeepsItsTextUnevaluated)
{
	StyleScriptable plain;
	// Empty text is the false condition. In if(if(, x), yes, no) the inner if has no third
	// argument and gives nothing, so the outer one answers no. Text after the closing parenthesis
	// is appended, as in apt.
	const std::pair<const char*, const char*> cases[] = {
		{"if(, a, b)", "b"},         {"if(x, a, b)", "a"},
		{"if(x, a)", "a"},           {"if(, a)", ""},
		{"if(x, a)pt", "apt"},       {"if(if(, x), yes, no)", "no"},
		{"quote(a.b(c))", "a.b(c)"}, {"quote( spaced )", "spaced"},
	};
	for (auto [expression, expected] : cases)
		EXPECT_EQ(Eval(expression, &plain), expected) << expression;
}

TEST(Eval, IfEvaluatesOnlyTheChosenPartOnTheContext)
{
	Probe probe;
	probe.properties["flag"] = "";
	EXPECT_EQ(Eval("if(flag, Send(), other)", &probe), "other");
	// The single call is the if itself; the Send in the part not chosen must leave no trace.
	EXPECT_TRUE(probe.calls.size() == 1 && probe.calls[0].function == "if");
	probe.properties["flag"] = "on";
	EXPECT_EQ(Eval("if(flag, Send(), Never())", &probe), "sent");
	// Calls add up over both evaluations: the first if, the second if, then Send at index 2.
	ASSERT_EQ(probe.calls.size(), 3u);
	EXPECT_EQ(probe.calls[2].function, "Send");
}

TEST(Eval, HandlesMoveTheWalkToTheirObject)
{
	Probe context, director, source;
	// The property's value is a handle, so the next name is asked of director, and the one after
	// that of source.
	context.properties["director"] = director.AsString();
	director.properties["doc-source"] = source.AsString();
	EXPECT_EQ(Eval("director.doc-source.Send()", &context), "sent");
	ASSERT_EQ(source.calls.size(), 1u);
	EXPECT_EQ(source.calls[0].args, "");
	// The context given to Eval is passed on, not the object reached.
	EXPECT_EQ(source.calls[0].context, &context);
	// The objects passed on the way are asked for properties only, so they record no call.
	EXPECT_TRUE(context.calls.empty());
	EXPECT_TRUE(director.calls.empty());
}

TEST(Eval, FunctionsGetTheirArgumentTextWhole)
{
	Probe probe;
	Eval("f(a, g(b, c), d)", &probe);
	ASSERT_EQ(probe.calls.size(), 1u);
	EXPECT_EQ(probe.calls[0].function, "f");
	EXPECT_EQ(probe.calls[0].args, "a, g(b, c), d");
}

TEST(Eval, TheRemainderIsLookedUpEvenWhenEmpty)
{
	Probe probe;
	probe.properties[""] = "empty-name";
	probe.properties["size"] = "12";
	EXPECT_EQ(Eval("size", &probe), "12");
	// The value 12 is no handle, so the walk stays on probe. The empty rest after the dot is then
	// looked up as a name of its own and joined on with the dot.
	EXPECT_EQ(Eval("size.", &probe), "12.empty-name");
	EXPECT_EQ(probe.asked.back(), "");
}

TEST(NextArg, SplitsAtTopLevelCommasKeepingBlanks)
{
	String args = "a, g(b, c), d";
	// Each call cuts one argument and its comma off the front of args, so these lines depend on
	// their order.
	EXPECT_EQ(Text(StyleParser::NextArg(args)), "a");
	EXPECT_EQ(Text(StyleParser::NextArg(args)), " g(b, c)");
	EXPECT_EQ(Text(StyleParser::NextArg(args)), " d");
	EXPECT_TRUE(args.empty());
	EXPECT_EQ(Text(StyleParser::NextArg(args)), "");

	String unbalanced = "a), b";
	// A closing parenthesis without an opening one must not make the comma after it count as
	// nested.
	EXPECT_EQ(Text(StyleScriptable::NextArg(unbalanced)), "a)");
	EXPECT_EQ(Text(unbalanced), " b");
}

TEST(Handles, NameTheSameLiveObjectAndNothingOnceItDies)
{
	auto object = std::make_unique<StyleScriptable>();
	String handle = object->AsString();
	EXPECT_TRUE(Text(handle).rfind("obj(", 0) == 0);
	EXPECT_EQ(Text(object->AsString()), Text(handle));
	EXPECT_EQ(StyleParser::ParseObj(handle), object.get());
	object.reset();
	EXPECT_EQ(StyleParser::ParseObj(handle), nullptr);

	// A dead object's handle stays plain text, even once another object
	// takes its place in memory.
	StyleScriptable plain;
	EXPECT_EQ(Eval(Text(handle).c_str(), &plain), Text(handle));
	auto successor = std::make_unique<StyleScriptable>();
	// The allocator may reuse the freed address, so a handle has to differ by more than where its
	// object lies.
	EXPECT_NE(Text(successor->AsString()), Text(handle));
	EXPECT_EQ(StyleParser::ParseObj(handle), nullptr);
}

TEST(Handles, TextThatIsNotAHandleNamesNothing)
{
	StyleScriptable object;
	std::string handle = Text(object.AsString());
	EXPECT_EQ(StyleParser::ParseObj(handle.c_str()), &object);
	for (const char* text : {"", "obj(", "obj()", "obj(0)", "obj(-1)", "ob(1)", "x obj(1)"})
		EXPECT_EQ(StyleParser::ParseObj(text), nullptr) << text;
}

}  // namespace
