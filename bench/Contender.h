#pragma once

#include <string>
#include <vector>

// One parser in the race: parses a whole buffer into its own tree (or
// through its callbacks) and frees everything again.
class Contender {
public:
	using ParseFunction = bool (*)(const std::string& bytes);

	Contender(const char* name, const char* builds, ParseFunction parse) : name(name), builds(builds), parse(parse) {}

	const char* Name() const { return name; }
	// What the parser makes, for the table's legend.
	const char* Builds() const { return builds; }
	// False when the parser refused the bytes.
	bool Parse(const std::string& bytes) const { return parse(bytes); }

	// Ours first, then libxml2, pugixml (as set by default, and keeping
	// what ours keeps) and expat.
	static std::vector<Contender> All();

private:
	const char* name;
	const char* builds;
	ParseFunction parse;
};
