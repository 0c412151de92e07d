/*
 * Checks a text against a file kept beside the tests, or writes that file when the environment
 * asks for it. MatchesExpectedFile finds the path, then either hands over to WriteIfChanged or
 * reads the file and compares whole strings. Lines are looked at only after a mismatch, to word
 * the message.
 */
#include "ExpectedFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool ReadWhole(const std::string& path, std::string* text)
{
	std::ifstream in(path, std::ios::binary);
	// Lets the caller tell a missing file from an empty one; the text is then left untouched.
	if (!in)
		return false;
	std::stringstream bytes;
	bytes << in.rdbuf();
	*text = bytes.str();
	return true;
}

std::string Quoted(bool there, const std::string& line)
{
	return there ? "\"" + line + "\"" : "the end";
}

}  // namespace

bool Rebaselining()
{
	const char* value = getenv("TARNWICK_REBASELINE");
	// Unset, empty and "0" mean no; anything else, even "false", means yes.
	return value && *value && std::string(value) != "0";
}

std::string ExpectedFilePath(const std::string& name)
{
	if (!name.empty() && name[0] == '/')
		return name;
	// The build knows where the sources are, so a test program run by hand
	// finds its files as well as one run by CTest.
	return std::string(TARNWICK_TESTS_DIR) + "/" + name;
}

bool WriteIfChanged(const std::string& path, const std::string& text)
{
	std::string old;
	if (ReadWhole(path, &old) && old == text)
		return true;
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << text;
	// Closing flushes the buffer, so a write that fails only then still shows in the state
	// returned.
	out.close();
	return (bool) out;
}

std::string FirstDifferingLine(const std::string& wanted, const std::string& got)
{
	std::stringstream a(wanted), b(got);
	std::string lineA, lineB;
	for (int line = 1;; ++line) {
		bool moreA = (bool) std::getline(a, lineA);
		bool moreB = (bool) std::getline(b, lineB);
		// Both ran out with equal lines: "a\n" and "a" each give the one line "a". The caller must
		// already know that the texts differ.
		if (!moreA && !moreB)
			return "they differ only in the line break at the end";
		if (!moreA || !moreB || lineA != lineB)
			return "line " + std::to_string(line) + ":\n  expected " + Quoted(moreA, lineA) + "\n  got      " +
			       Quoted(moreB, lineB);
	}
}

testing::AssertionResult MatchesExpectedFile(const std::string& text, const std::string& name)
{
	std::string path = ExpectedFilePath(name);
	// Comes before the read, so that a file not there yet can be created.
	if (Rebaselining()) {
		if (WriteIfChanged(path, text))
			return testing::AssertionSuccess();
		return testing::AssertionFailure() << path << ": couldn't be written";
	}
	std::string wanted;
	if (!ReadWhole(path, &wanted))
		return testing::AssertionFailure() << path << ": not there (scripts/rebaseline.sh writes it); the test got:\n"
		                                   << text;
	if (text == wanted)
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << path << " differs at " << FirstDifferingLine(wanted, text)
	                                   << "\nthe whole text the test got:\n"
	                                   << text << "(scripts/rebaseline.sh writes this over the file when it is meant)";
}
