/*
 * Turns the text of a replay script into checked steps, or into numbered complaints. Parse cuts
 * the text into lines and hands each to ParseLine, which picks the step's kind by the first word
 * and passes pointer gestures on to ParsePointer or ParseAddressed. Lines that parse go into
 * steps, the others into errors. CheckOrder then walks the steps for mistakes no single line
 * shows, and puts the errors in line order. Whenever ParseLine returns false, Parse reports what
 * it finds in the error string.
 */
#include "ReplayScript.h"

#include "ReplayKeyNames.h"
#include "foundation/UTF8Utils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Pointer positions and window sizes far beyond any screen are mistakes.
constexpr long largestCoordinate = 100000;

// A run of blanks and tabs counts as one gap, so no word is empty. A line of blanks alone gives no
// words, so callers that use the first word unchecked must pass a line that holds one.
std::vector<std::string> Words(const std::string& line)
{
	std::vector<std::string> words;
	size_t at = 0;
	while (at < line.size()) {
		while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
			++at;
		size_t end = at;
		while (end < line.size() && line[end] != ' ' && line[end] != '\t')
			++end;
		if (end > at)
			words.push_back(line.substr(at, end - at));
		at = end;
	}
	return words;
}

// Accepts a word only when the whole of it is a decimal number from lowest to highest, both
// included: "12" passes, while "12x" stops strtol early and fails. On failure value is left alone.
// The limits must fit an int, since the result is cast to one.
bool ReadInteger(const std::string& word, long lowest, long highest, int* value)
{
	// strtol would read an empty word as 0 and leave end at the closing zero byte, so "p[]" would
	// pass as a number.
	if (word.empty())
		return false;
	// strtol sets errno on overflow but doesn't clear it, so a value left by an earlier call would
	// refuse a good number.
	errno = 0;
	char* end = nullptr;
	long number = strtol(word.c_str(), &end, 10);
	if (errno != 0 || *end != 0 || number < lowest || number > highest)
		return false;
	*value = (int) number;
	return true;
}

bool IsUTF8(const std::string& text)
{
	size_t at = 0;
	while (at < text.size()) {
		unsigned char lead = (unsigned char) text[at];
		// The top bits of the first byte give the length: 0xC3 shifted right by 5 is 0x6, so two
		// bytes. A continuation byte such as 0xA9 fits no pattern and gives 0, which refuses the
		// line.
		size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
		if (length == 0 || at + length > text.size())
			return false;
		for (size_t i = 1; i < length; ++i) {
			if (((unsigned char) text[at + i] & 0xC0) != 0x80)
				return false;
		}
		at += length;
	}
	return true;
}

// "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
bool Unescape(const std::string& written, const char* what, std::string* text, std::string* error)
{
	for (size_t at = 0; at < written.size(); ++at) {
		if (written[at] != '\\') {
			*text += written[at];
			continue;
		}
		// A backslash at the very end becomes a zero byte here, matches no escape and is reported
		// like an unknown one.
		char escaped = at + 1 < written.size() ? written[++at] : '\0';
		if (escaped == 'n')
			*text += '\n';
		else if (escaped == 't')
			*text += '\t';
		else if (escaped == '\\')
			*text += '\\';
		else {
			*error = std::string("a backslash in ") + what + " starts \\n, \\t or \\\\";
			return false;
		}
	}
	return true;
}

// Tells CheckOrder which steps are refused while a button is held. Press and Click are among them,
// so gestures can't nest; Move, Type and Answer fall to the default and may come between a press
// and its release. A new kind is allowed there unless it is added to this list.
bool NeedsRest(ReplayStep::Kind kind)
{
	switch (kind) {
		case ReplayStep::Wait:
		case ReplayStep::Shot:
		case ReplayStep::Dump:
		case ReplayStep::WriteXML:
		case ReplayStep::SaveClipboard:
		case ReplayStep::Show:
		case ReplayStep::ListWindows:
		case ReplayStep::SelectWindow:
		case ReplayStep::MoveWindow:
		case ReplayStep::ResizeWindow:
		case ReplayStep::Quit:
		case ReplayStep::WaitAutosave:
		case ReplayStep::Crash:
		case ReplayStep::Press:
		case ReplayStep::Click:
		case ReplayStep::DropText:
		case ReplayStep::DropFiles:
			return true;
		default:
			return false;
	}
}

}  // namespace

// Both lists are emptied first, so an object can be used again. After a false result steps still
// holds the lines that parsed, so callers must go by the result.
bool ReplayScript::Parse(const std::string& text)
{
	steps.clear();
	errors.clear();
	int number = 0;
	size_t at = 0;
	while (at < text.size()) {
		size_t end = text.find('\n', at);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(at, end - at);
		// Without a final line break end is the text's size, and at moves one past it, which ends
		// the loop.
		at = end + 1;
		++number;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		size_t first = line.find_first_not_of(" \t");
		if (first == std::string::npos || line[first] == '#')
			continue;
		ReplayStep step;
		step.line = number;
		std::string error;
		// Checked before parsing, because "text" cuts the line into characters by their first
		// bytes.
		if (!IsUTF8(line))
			Refuse(number, "the line is not UTF-8 text");
		else if (ParseLine(line.substr(first), &step, &error))
			steps.push_back(step);
		else
			Refuse(number, error);
	}
	CheckOrder();
	return errors.empty();
}

void ReplayScript::Refuse(int line, const std::string& reason)
{
	errors.push_back(std::to_string(line) + ": " + reason);
}

bool ReplayScript::ParseLine(const std::string& line, ReplayStep* step, std::string* error)
{
	std::vector<std::string> words = Words(line);
	// Parse passes the line from its first character that is neither blank nor tab, so there is at
	// least one word.
	const std::string& verb = words[0];
	size_t count = words.size();
	auto usage = [&](const char* form) {
		*error = std::string("usage: ") + form;
		return false;
	};

	// These get the raw line, since splitting into words would lose the blanks inside a quoted
	// text.
	if (verb == "press-text" || verb == "click-text" || verb == "move-text" || verb == "release-text" ||
	    verb == "press-block" || verb == "click-block" || verb == "move-block" || verb == "release-block")
		return ParseAddressed(line, step, error);
	if (verb == "press" || verb == "click") {
		step->kind = verb == "press" ? ReplayStep::Press : ReplayStep::Click;
		return ParsePointer(words, step, error);
	}
	if (verb == "move") {
		step->kind = ReplayStep::Move;
		// ParsePointer also takes "clicks" and "button", which a move doesn't allow. HeldKeysOnly
		// reads the same words again and refuses them, so "move 5 5 clicks 2" ends in the usage
		// message, which replaces any that ParsePointer left.
		if (count < 3 || !ParsePointer(words, step, error) || !HeldKeysOnly(words, 3, step))
			return usage("move X Y [shift] [ctrl] [alt]");
		return true;
	}
	if (verb == "release") {
		step->kind = ReplayStep::Release;
		// The point is optional: the modifiers may follow the word itself.
		bool pointGiven = count >= 3 && isdigit((unsigned char) words[1].back());
		// The last character of the word decides, so "-5" counts as a coordinate and "shift" does
		// not. "release 10" has too few words for a point, and HeldKeysOnly then refuses the 10.
		if (pointGiven ? !ParsePointer(words, step, error) || !HeldKeysOnly(words, 3, step)
		               : !HeldKeysOnly(words, 1, step))
			return usage("release [X Y] [shift] [ctrl] [alt]");
		return true;
	}
	if (verb == "key") {
		step->kind = ReplayStep::Type;
		if (count < 2)
			return usage("key STROKE...");
		for (size_t i = 1; i < count; ++i) {
			ReplayKey key;
			if (!ReplayKeyNames::Parse(words[i], &key, error))
				return false;
			step->keys.push_back(key);
		}
		return true;
	}
	if (verb == "text") {
		step->kind = ReplayStep::Type;
		// Everything after the one blank or tab that follows the word.
		std::string typed = line.size() > 5 ? line.substr(5) : std::string();
		if (line.size() > 4 && line[4] != ' ' && line[4] != '\t')
			return usage("text CHARACTERS");
		// Blanks after the first are typed: the word followed by three blanks types two. Only a
		// line with nothing behind that first blank is refused.
		if (typed.empty())
			return usage("text CHARACTERS");
		size_t at = 0;
		while (at < typed.size()) {
			size_t length = UTF8Utils::BytesForChar((unsigned char) typed[at]);
			ReplayKey key;
			key.bytes = typed.substr(at, length);
			step->keys.push_back(key);
			at += length;
		}
		return true;
	}
	if (verb == "drop-text" || verb == "drop-files") {
		bool text = verb == "drop-text";
		step->kind = text ? ReplayStep::DropText : ReplayStep::DropFiles;
		const char* form = text ? "drop-text X Y TEXT" : "drop-files X Y PATH...";
		if (count < 4 || !ReadInteger(words[1], -largestCoordinate, largestCoordinate, &step->x) ||
		    !ReadInteger(words[2], -largestCoordinate, largestCoordinate, &step->y))
			return usage(form);
		step->hasPoint = true;
		if (!text) {
			step->paths.assign(words.begin() + 3, words.end());
			return true;
		}
		// The text is the rest of the line after the blank that follows Y,
		// with the clipboard's escapes.
		size_t after = line.find(words[2], line.find(words[1]) + words[1].size()) + words[2].size() + 1;
		// The verb holds no digits and the second search starts behind X, so both coordinates are
		// found where they were written, even when equal. In "drop-text 10 20 a b" X ends at 12
		// and Y starts at 13, so after is 16 and the text is "a b". The count check above
		// guarantees that something follows Y.
		return Unescape(line.substr(after), "the dropped text", &step->text, error);
	}
	if (verb == "clipboard" || verb == "clipboard-xml") {
		// Another program copies the rest of the line after one blank, as
		// plain text or as XML; nothing after the word empties the
		// clipboard. "\n", "\t" and "\\" stand for a line break, a tab and
		// a backslash.
		step->kind = ReplayStep::SetClipboard;
		step->clipboardType = verb == "clipboard" ? "text/plain" : "text/xml";
		size_t after = verb.size();
		if (line.size() > after && line[after] != ' ' && line[after] != '\t')
			return usage((verb + " [TEXT]").c_str());
		std::string written = line.size() > after + 1 ? line.substr(after + 1) : std::string();
		return Unescape(written, "the clipboard's text", &step->text, error);
	}
	if (verb == "recent") {
		step->kind = ReplayStep::Recent;
		if (count != 2)
			return usage("recent FILE");
		step->path = words[1];
		return true;
	}
	if (verb == "choose" || verb == "choose-cancel") {
		step->kind = ReplayStep::Choose;
		// Both forms share one kind and differ only in paths, so a "choose" without a path would
		// otherwise pass as a cancel.
		if (verb == "choose" ? count < 2 : count != 1)
			return usage(verb == "choose" ? "choose PATH..." : "choose-cancel");
		step->paths.assign(words.begin() + 1, words.end());
		return true;
	}
	if (verb == "print") {
		step->kind = ReplayStep::Print;
		if (count != 2)
			return usage("print PDF");
		step->path = words[1];
		return true;
	}
	if (verb == "wait-autosave" || verb == "crash") {
		step->kind = verb == "crash" ? ReplayStep::Crash : ReplayStep::WaitAutosave;
		if (count != 1)
			return usage(verb.c_str());
		return true;
	}
	if (verb == "wait" || verb == "show" || verb == "windows" || verb == "quit") {
		step->kind = verb == "wait"   ? ReplayStep::Wait
		             : verb == "show" ? ReplayStep::Show
		             : verb == "quit" ? ReplayStep::Quit
		                              : ReplayStep::ListWindows;
		if (count != 1)
			return usage(verb.c_str());
		return true;
	}
	if (verb == "answer") {
		step->kind = ReplayStep::Answer;
		if (count != 2 || !ReadInteger(words[1], 0, 99, &step->number))
			return usage("answer BUTTON (0 is the first button)");
		return true;
	}
	if (verb == "window") {
		step->kind = ReplayStep::SelectWindow;
		if (count != 2 || !ReadInteger(words[1], 1, INT_MAX, &step->number))
			return usage("window NUMBER (1 is the first window opened)");
		return true;
	}
	if (verb == "shot" || verb == "dump" || verb == "xml" || verb == "clipboard-save" ||
	    verb == "clipboard-save-text") {
		step->kind = verb == "shot"   ? ReplayStep::Shot
		             : verb == "dump" ? ReplayStep::Dump
		             : verb == "xml"  ? ReplayStep::WriteXML
		                              : ReplayStep::SaveClipboard;
		if (verb == "clipboard-save-text")
			step->clipboardType = "text/plain";
		// The file is the rest of the line, so its name may hold blanks.
		std::string path = line.substr(verb.size());
		path.erase(0, path.find_first_not_of(" \t"));
		// On an empty path find_last_not_of returns npos, and adding 1 wraps it to 0, so the path
		// stays empty and is refused below.
		path.erase(path.find_last_not_of(" \t") + 1);
		// Three words are needed, so "dump blocks" writes to a file named blocks. The trimmed path
		// ends in the last word: "a blocks" loses 6 characters to become "a ", and then the blank.
		if (verb == "dump" && count >= 3 && words.back() == "blocks") {
			step->withGlyphs = false;
			path.erase(path.size() - 6);
			path.erase(path.find_last_not_of(" \t") + 1);
		}
		if (path.empty())
			return usage(verb == "dump" ? "dump FILE [blocks]" : (verb + " FILE").c_str());
		step->path = path;
		return true;
	}
	if (verb == "copy-file") {
		// Another program writes FROM's bytes into TO, as cp does: the same
		// file, its contents and time changed.
		step->kind = ReplayStep::CopyFile;
		if (count != 3)
			return usage("copy-file FROM TO");
		step->text = words[1];
		step->path = words[2];
		return true;
	}
	if (verb == "move-window" || verb == "resize-window") {
		bool moving = verb == "move-window";
		step->kind = moving ? ReplayStep::MoveWindow : ReplayStep::ResizeWindow;
		long lowest = moving ? -largestCoordinate : 1;
		if (count != 3 || !ReadInteger(words[1], lowest, largestCoordinate, &step->x) ||
		    !ReadInteger(words[2], lowest, largestCoordinate, &step->y))
			return usage(moving ? "move-window LEFT TOP" : "resize-window WIDTH HEIGHT");
		return true;
	}
	*error = "unknown step \"" + verb + "\"";
	return false;
}

bool ReplayScript::ParsePointer(const std::vector<std::string>& words, ReplayStep* step, std::string* error)
{
	const char* form = "X Y [shift] [ctrl] [alt] [clicks N] [button primary|secondary|tertiary]";
	if (words.size() < 3 || !ReadInteger(words[1], -largestCoordinate, largestCoordinate, &step->x) ||
	    !ReadInteger(words[2], -largestCoordinate, largestCoordinate, &step->y)) {
		*error = "usage: " + words[0] + " " + form;
		return false;
	}
	step->hasPoint = true;
	return ParsePointerOptions(words, 3, words[0] + " " + form, step, error);
}

bool ReplayScript::HeldKeysOnly(const std::vector<std::string>& words, size_t first, ReplayStep* step)
{
	step->modifiers = 0;
	for (size_t i = first; i < words.size(); ++i) {
		int bit = ReplayKeyNames::PointerModifier(words[i]);
		if (!bit)
			return false;
		step->modifiers |= bit;
	}
	return true;
}

bool ReplayScript::ParsePointerOptions(const std::vector<std::string>& words, size_t first, const std::string& usage,
                                       ReplayStep* step, std::string* error)
{
	// Options come in any order. Modifiers add up, while a repeated "clicks" or "button" overrides
	// the earlier one.
	for (size_t i = first; i < words.size(); ++i) {
		const std::string& word = words[i];
		if (int bit = ReplayKeyNames::PointerModifier(word)) {
			step->modifiers |= bit;
		}
		else if (word == "clicks" && i + 1 < words.size() && ReadInteger(words[i + 1], 1, 9, &step->clicks)) {
			// Skips the number just read. A missing number, or one outside 1 to 9, fails the
			// condition instead and ends in the last branch, which names "clicks" as the word it
			// can't use.
			++i;
		}
		else if (word == "button" && i + 1 < words.size()) {
			const std::string& name = words[++i];
			if (name == "primary")
				step->buttons = Keys::primaryButton;
			else if (name == "secondary")
				step->buttons = Keys::secondaryButton;
			else if (name == "tertiary")
				step->buttons = Keys::tertiaryButton;
			else {
				*error = "unknown button \"" + name + "\" (primary, secondary or tertiary)";
				return false;
			}
		}
		else {
			*error = "can't use \"" + word + "\": usage: " + usage;
			return false;
		}
	}
	return true;
}

bool ReplayScript::ParseAddressed(const std::string& line, ReplayStep* step, std::string* error)
{
	std::string verb = line.substr(0, line.find_first_of(" \t"));
	// Splits "click-text" into "click" and "-text". ParseLine lets in only the verbs it lists, so
	// the fallback choices below stand for release and block.
	std::string gesture = verb.substr(0, verb.find('-'));
	bool text = verb.substr(gesture.size()) == "-text";
	step->kind = gesture == "press"   ? ReplayStep::Press
	             : gesture == "click" ? ReplayStep::Click
	             : gesture == "move"  ? ReplayStep::Move
	                                  : ReplayStep::Release;
	step->target = text ? ReplayStep::AtText : ReplayStep::AtBlock;
	// The place comes from target and address while x and y stay 0; hasPoint keeps a release from
	// counting as one without a place.
	step->hasPoint = true;
	// A text is aimed at in its middle, a block at its start.
	step->anchor = text ? ReplayStep::Middle : ReplayStep::Start;
	bool buttonDown = step->kind == ReplayStep::Press || step->kind == ReplayStep::Click;
	std::string usage = verb + (text ? " \"TEXT\" [N] [start|end|middle]" : " PATH [start|end|above|below]") +
	                    (buttonDown ? " [shift] [ctrl] [alt] [clicks N] [button primary|secondary|tertiary]" : "");
	auto refuse = [&](const std::string& reason) {
		*error = reason;
		return false;
	};

	size_t at = line.find_first_not_of(" \t", verb.size());
	if (at == std::string::npos)
		return refuse("usage: " + usage);
	std::vector<std::string> rest;
	size_t next = 0;
	if (text) {
		// The text is quoted so that it may hold blanks; \" and \\ stand
		// for a quote and a backslash.
		if (line[at] != '"')
			return refuse("the text is written in quotes: usage: " + usage);
		std::string shown;
		bool closed = false;
		for (++at; at < line.size();) {
			char c = line[at++];
			if (c == '"') {
				closed = true;
				break;
			}
			if (c == '\\') {
				// The end is tested first, since the backslash may be the last character of the
				// line. An escaped quote is consumed here and so never reaches the test that
				// closes the text.
				if (at == line.size() || (line[at] != '"' && line[at] != '\\'))
					return refuse("a backslash in the text starts \\\" or \\\\");
				c = line[at++];
			}
			shown += c;
		}
		if (!closed)
			return refuse("the text's closing quote is missing");
		if (shown.empty())
			return refuse("the text is empty");
		if (at < line.size() && line[at] != ' ' && line[at] != '\t')
			return refuse("a blank must follow the text's closing quote");
		step->address = shown;
		rest = Words(line.substr(at));
		// A leading digit marks the occurrence, which must then be a whole number: "2x" is refused
		// here, not tried as an anchor.
		if (next < rest.size() && isdigit((unsigned char) rest[next][0])) {
			if (!ReadInteger(rest[next], 1, INT_MAX, &step->occurrence))
				return refuse("the occurrence \"" + rest[next] + "\" is not a number from 1 up");
			++next;
		}
	}
	else {
		rest = Words(line.substr(at));
		// Filled only to check the syntax; the step keeps the path as written.
		std::vector<ElementPathStep> path;
		if (!ParseElementPath(rest[0], &path, error))
			return false;
		step->address = rest[0];
		next = 1;
	}

	if (next < rest.size()) {
		const std::string& word = rest[next];
		bool known = true;
		if (word == "start")
			step->anchor = ReplayStep::Start;
		else if (word == "end")
			step->anchor = ReplayStep::End;
		else if (word == "middle" && text)
			step->anchor = ReplayStep::Middle;
		else if (word == "above" && !text)
			step->anchor = ReplayStep::Above;
		else if (word == "below" && !text)
			step->anchor = ReplayStep::Below;
		else
			known = false;
		// An unknown word is no error yet: in press-text "Save" shift the anchor keeps its default
		// and shift is read as a modifier below. An anchor of the wrong form, such as "above" for
		// a text, is refused there.
		if (known)
			++next;
	}
	if (buttonDown)
		return ParsePointerOptions(rest, next, usage, step, error);
	// Moving and releasing say which modifier keys are held meanwhile.
	for (; next < rest.size(); ++next) {
		int bit = ReplayKeyNames::PointerModifier(rest[next]);
		if (!bit)
			return refuse("can't use \"" + rest[next] + "\": usage: " + usage + " [shift] [ctrl] [alt]");
		step->modifiers |= bit;
	}
	return true;
}

bool ReplayScript::ParseElementPath(const std::string& path, std::vector<ElementPathStep>* steps, std::string* error)
{
	steps->clear();
	size_t at = 0;
	for (;;) {
		size_t end = path.find('/', at);
		std::string part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
		ElementPathStep step;
		size_t bracket = part.find('[');
		step.name = part.substr(0, bracket);
		// Refusing an empty name rules out a leading, doubled or trailing slash.
		bool good = !step.name.empty() && step.name.find(']') == std::string::npos;
		// In "div[2]" bracket is 3 and the size 6, so one character is read from position 4: "2".
		// The last character is tested first, since for "p[" the length would wrap below zero.
		// Without a bracket the index stays 1.
		if (good && bracket != std::string::npos)
			good = part.back() == ']' &&
			       ReadInteger(part.substr(bracket + 1, part.size() - bracket - 2), 1, INT_MAX, &step.index);
		if (!good) {
			*error = "\"" + path + "\" is no element path: NAME[N]/NAME[N]... below the root, N from 1";
			return false;
		}
		steps->push_back(step);
		if (end == std::string::npos)
			return true;
		at = end + 1;
	}
}

void ReplayScript::CheckOrder()
{
	// pressedAt and quitAt hold line numbers; 0 can mean none because lines count from 1.
	int pressedAt = 0;
	int quitAt = 0;
	const char* endsAt = "quit";
	for (const ReplayStep& step : steps) {
		if (quitAt) {
			Refuse(step.line,
			       "nothing can follow \"" + std::string(endsAt) + "\" (line " + std::to_string(quitAt) + ")");
			continue;
		}
		if (pressedAt && NeedsRest(step.kind))
			Refuse(step.line, "a button is held since line " + std::to_string(pressedAt) + ": release it first");
		else if (!pressedAt && step.kind == ReplayStep::Release)
			Refuse(step.line, "no button is held");
		if (step.kind == ReplayStep::Press)
			pressedAt = step.line;
		else if (step.kind == ReplayStep::Release)
			pressedAt = 0;
		else if (step.kind == ReplayStep::Quit || step.kind == ReplayStep::Crash) {
			quitAt = step.line;
			endsAt = step.kind == ReplayStep::Quit ? "quit" : "crash";
		}
	}
	// This message points back to an earlier line, and the parsing errors were added before those
	// found here, hence the sort below. atoi stops at the colon, so 9 comes before 10, and two
	// messages for one line keep their order.
	if (pressedAt)
		Refuse(pressedAt, "the button pressed here is never released");
	// Reported in the order of the lines.
	std::stable_sort(errors.begin(), errors.end(),
	                 [](const std::string& a, const std::string& b) { return atoi(a.c_str()) < atoi(b.c_str()); });
}
