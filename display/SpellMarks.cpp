/*
 * Holds a text's words and fills in their verdicts on demand: Update settles the ranges, the
 * dictionary and the generation, and IsWrong then asks Spelling about one mark.
 */
#include "SpellMarks.h"

#include "Spelling.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void SpellMarks::Update(string_slice text, const std::string& newDictionary, unsigned newGeneration)
{
	if (!found) {
		marks.clear();
		for (const SpellWords::Range& range : SpellWords::Find(text))
			marks.push_back({range, Unknown});
		found = true;
	}
	else if (newDictionary != dictionary || newGeneration != generation) {
		for (Mark& mark : marks)
			mark.verdict = Unknown;
	}
	dictionary = newDictionary;
	dictionaryKnown = true;
	generation = newGeneration;
}

// The mark's byte offsets fit only the text its words were found in.
bool SpellMarks::IsWrong(Mark& mark, string_slice text)
{
	if (mark.verdict == Unknown) {
		std::string word(text.begin() + mark.range.start, mark.range.end - mark.range.start);
		mark.verdict = Spelling::IsMisspelled(dictionary, word) ? Wrong : Right;
	}
	return mark.verdict == Wrong;
}
