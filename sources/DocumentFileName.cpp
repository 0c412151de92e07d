/*
 * Turns a title into a base name once, in the constructor, and builds numbered candidates from it
 * on demand. The extension is taken off the base there, so that Choice can put the number before
 * it and cut only the base to fit.
 */
#include "DocumentFileName.h"

#include "foundation/String.h"
#include "system/System.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool IsWhiteSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Compares without regard to case for ASCII letters only. An empty ending never matches, so
// nothing is stripped then.
bool EndsWith(const std::string& text, const std::string& end)
{
	if (end.empty() || text.size() < end.size())
		return false;
	for (size_t i = 0; i < end.size(); ++i) {
		char a = text[text.size() - end.size() + i];
		char b = end[i];
		if (a >= 'A' && a <= 'Z')
			a = (char) (a - 'A' + 'a');
		if (b >= 'A' && b <= 'Z')
			b = (char) (b - 'A' + 'a');
		if (a != b)
			return false;
	}
	return true;
}

// At most `length` bytes of the text, never ending inside a UTF-8 character.
std::string CutAtCharacter(const std::string& text, size_t length)
{
	if (text.size() <= length)
		return text;
	// text[length] is the first byte to be dropped. While it is a continuation byte the cut would
	// split a character, so it moves back: cutting a two-byte character at 1 gives an empty
	// string.
	while (length > 0 && ((unsigned char) text[length] & 0xC0) == 0x80)
		--length;
	return text.substr(0, length);
}

}  // namespace

DocumentFileName::DocumentFileName(string_slice title, const std::string& givenExtension) : extension(givenExtension)
{
	std::string collapsed;
	for (char c : std::string(title.begin(), title.length())) {
		if (IsWhiteSpace(c)) {
			if (!collapsed.empty() && collapsed.back() != ' ')
				collapsed += ' ';
		}
		else
			collapsed += c == '\0' ? '_' : c;
	}
	if (!collapsed.empty() && collapsed.back() == ' ')
		collapsed.pop_back();
	String adjusted = System::AdjustFileName(String(string_slice(collapsed.data(), (unsigned int) collapsed.size())));
	base.assign(adjusted.data(), adjusted.length());
	// Done before the extension test: a base of just ".xhtml" becomes "_xhtml" and is kept as a
	// name instead of being stripped to nothing.
	if (!base.empty() && base[0] == '.')
		base[0] = '_';
	if (EndsWith(base, extension)) {
		base.erase(base.size() - extension.size());
		if (!base.empty() && base.back() == ' ')
			base.pop_back();
	}
}

std::string DocumentFileName::Choice(int number) const
{
	std::string suffix = number > 1 ? " " + std::to_string(number) : std::string();
	suffix += extension;
	// With number 12 and ".xhtml" the suffix takes 9 bytes, leaving 246 for the base.
	return CutAtCharacter(base, longestName - suffix.size()) + suffix;
}
