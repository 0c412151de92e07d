#pragma once

#include <functional>
#include <string>
#include <vector>

// One parser in the race: parses a whole buffer into its own tree (or
// through its callbacks) and frees everything again.
class Contender {
public:
	using ParseFunction = bool (*)(const std::string& bytes);
	// Parses and keeps the tree; what it returns frees it (empty when the
	// parser refused the bytes).
	using Release = std::function<void()>;
	using HoldFunction = Release (*)(const std::string& bytes);

	Contender(const char* name, const char* builds, ParseFunction parse, HoldFunction hold)
		: name(name), builds(builds), parse(parse), hold(hold)
	{
	}

	const char* Name() const { return name; }
	// What the parser makes, for the table's legend.
	const char* Builds() const { return builds; }
	// False when the parser refused the bytes.
	bool Parse(const std::string& bytes) const { return parse(bytes); }
	// For measuring what the tree costs while it is alive.
	Release Hold(const std::string& bytes) const { return hold(bytes); }

	// Ours first, then libxml2, pugixml (as set by default, and keeping
	// what ours keeps) and expat.
	static std::vector<Contender> All();

private:
	const char* name;
	const char* builds;
	ParseFunction parse;
	HoldFunction hold;
};
