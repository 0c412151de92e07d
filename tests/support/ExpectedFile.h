#pragma once

#include <gtest/gtest.h>
#include <string>

// Long expected texts (layout dumps) live as files beside the tests that
// check them, e.g. "display/expected/NAME.txt" under tests/, so that a
// change in layout shows as a diff of text files:
//   EXPECT_TRUE(MatchesExpectedFile(Dump(), "display/expected/NAME.txt"));
// With TARNWICK_REBASELINE=1 in the environment (scripts/rebaseline.sh) the
// check writes the text it was given over the file instead of comparing,
// the one time tests write into the source tree.

// Whether the tests are asked to write their expected files anew.
bool Rebaselining();

// The full path of NAME, a path relative to the source tree's tests/ (or
// an absolute one, kept as it is).
std::string ExpectedFilePath(const std::string& name);

// Writes TEXT to PATH unless the file holds it already; false when it
// could not be written.
bool WriteIfChanged(const std::string& path, const std::string& text);

// Where two texts part: "line N:", then the line expected and the line
// got, each on a line of its own.
std::string FirstDifferingLine(const std::string& wanted, const std::string& got);

// Success when TEXT is byte for byte what the file NAME holds (or, when
// rebaselining, once it has been written there); otherwise a message
// naming the file and its first differing line.
testing::AssertionResult MatchesExpectedFile(const std::string& text, const std::string& name);
