#pragma once

#include "SpellWords.h"

#include <cstdint>
#include <string>
#include <vector>

// What spelling found in one text: its words and, for each word looked up
// so far, whether it is misspelled. Words are found once for each change
// of the text; a word is looked up only when it is asked about (drawn, or
// dumped), and again once the verdicts or the dictionary changed.
class SpellMarks {
public:
	enum Verdict : uint8_t { Unknown, Right, Wrong };
	struct Mark {
		SpellWords::Range range;
		Verdict verdict;
	};

	// Brings the words up to date with the text, the dictionary and the
	// verdicts' generation.
	void Update(string_slice text, const std::string& dictionary, unsigned generation);
	// Looks the word up when it is not yet known.
	bool IsWrong(Mark& mark, string_slice text);
	std::vector<Mark>& Marks() { return marks; }
	const std::string& Dictionary() const { return dictionary; }
	// Whether the dictionary is known for the text as it stands, so that
	// drawing need not look for its language again.
	bool KnowsDictionary() const { return found && dictionaryKnown; }
	// The text changed: its words are found again.
	void Forget() { found = false; }
	// The text's language may have changed.
	void ForgetDictionary() { dictionaryKnown = false; }

private:
	std::vector<Mark> marks;
	std::string dictionary;
	unsigned generation = 0;
	bool found = false;
	bool dictionaryKnown = false;
};
