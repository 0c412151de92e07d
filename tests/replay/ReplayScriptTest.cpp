/*
 * Pins down the small language that scripts a session: how the name of a key stroke becomes bytes
 * and modifier bits, how the lines of a script become steps, which lines are refused with which
 * message, and how an alert is printed. The tests call Parse and then read Steps() or Errors(); no
 * step is played here. Several tests parse again with the same ReplayScript, which works because
 * Errors() then tells of the latest Parse alone. Messages are compared whole, so rewording one in
 * the parser means rewording it here as well.
 */
#include "app/Keys.h"
#include "app/ReplayKeyNames.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayScript.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One stroke as a script writes it, with the bytes and modifier bits its key-down must carry. The
// modifiers are compared as a whole value, so a bit too many fails just as a missing one does.
struct StrokeCase {
	const char* stroke;
	std::string bytes;
	int modifiers;
};

// The bytes and bits the desktop delivers for the same strokes.
const StrokeCase strokes[] = {
	{"Return", "\n", 0},
	{"BackSpace", "\x08", 0},
	{"Delete", "\x7f", 0},
	{"Tab", "\t", 0},
	{"shift+Tab", "\t", Keys::shiftModifier},
	{"Escape", "\x1b", 0},
	{"Page_Down", "\x0c", 0},
	{"Page_Up", "\x0b", 0},
	{"Home", "\x01", 0},
	{"End", "\x04", 0},
	{"Up", "\x1e", 0},
	{"Down", "\x1f", 0},
	{"space", " ", 0},
	{"a", "a", 0},
	{"ö", "ö", 0},
	{"ctrl+s", "s", Keys::commandModifier},
	// Shift makes the capital, and a capital means Shift.
	{"ctrl+shift+z", "Z", Keys::commandModifier | Keys::shiftModifier},
	{"ctrl+Z", "Z", Keys::commandModifier | Keys::shiftModifier},
	// Ctrl with the horizontal arrows moves by words: the option key.
	{"ctrl+Left", "\x1c", Keys::optionModifier},
	{"alt+Right", "\x1d", Keys::optionModifier},
	{"ctrl+Up", "\x1e", Keys::commandModifier},
	{"ctrl++", "+", Keys::commandModifier},
	{"+", "+", 0},
	{"#", "#", 0},
};

// Runs the table through Parse. The last plus of "ctrl++" is the key and the first one the
// separator, so it gives "+" with the command bit, while "+" alone gives the same byte with no
// bit.
TEST(ReplayKeyNames, StrokesBecomeTheDesktopsBytesAndModifiers)
{
	for (const StrokeCase& c : strokes) {
		ReplayKey key;
		std::string error;
		// A refused stroke ends the test, as its key would not be worth comparing; the two checks
		// below let the loop go on to the next stroke.
		ASSERT_TRUE(ReplayKeyNames::Parse(c.stroke, &key, &error)) << c.stroke << ": " << error;
		EXPECT_EQ(key.bytes, c.bytes) << c.stroke;
		EXPECT_EQ(key.modifiers, c.modifiers) << c.stroke;
	}
}

// A stroke needs known modifiers and one key at its end. "ctrl+" and "ctrl+shift+" stop before the
// key, "hyper+a" has an unknown modifier, and "ab" is neither one character nor the name of a key.
TEST(ReplayKeyNames, UnknownKeysAndModifiersAreRefused)
{
	for (const char* stroke : {"Enter_Key", "ctrl+", "hyper+a", "ab", "ctrl+shift+"}) {
		ReplayKey key;
		std::string error;
		EXPECT_FALSE(ReplayKeyNames::Parse(stroke, &key, &error)) << stroke;
		// The caller prints this reason, so a refusal without a text counts as a failure too.
		EXPECT_FALSE(error.empty()) << stroke;
	}
}

// One valid script of fourteen lines that makes twelve steps, since the comment and the blank line
// make none. The release stands before the shot because a shot is refused while a button is held.
TEST(ReplayScript, ReadsEveryKindOfStep)
{
	ReplayScript script;
	// The press line has blanks before it and ends in \r\n; neither may disturb how its words are
	// read.
	ASSERT_TRUE(script.Parse("# a comment\n"
	                         "\n"
	                         "   press 10 -20 shift ctrl clicks 2 button secondary\r\n"
	                         "move 30 40\n"
	                         "release\n"
	                         "click 5 6\n"
	                         "key ctrl+s Page_Down\n"
	                         "text  héllo \n"
	                         "answer 2\n"
	                         "window 3\n"
	                         "shot a b.png \n"
	                         "dump tree one.txt blocks\n"
	                         "move-window -5 7\n"
	                         "quit\n"))
		<< testing::PrintToString(script.Errors());
	const std::vector<ReplayStep>& steps = script.Steps();
	// The checks below index up to steps[11], so a wrong count has to end the test here.
	ASSERT_EQ(steps.size(), 12u);
	EXPECT_EQ(steps[0].kind, ReplayStep::Press);
	EXPECT_EQ(steps[0].line, 3);
	EXPECT_EQ(steps[0].x, 10);
	EXPECT_EQ(steps[0].y, -20);
	EXPECT_EQ(steps[0].clicks, 2);
	EXPECT_EQ(steps[0].buttons, Keys::secondaryButton);
	EXPECT_EQ(steps[0].modifiers, Keys::shiftModifier | Keys::optionModifier) << "Ctrl with the pointer is option";
	EXPECT_EQ(steps[2].kind, ReplayStep::Release);
	EXPECT_FALSE(steps[2].hasPoint);
	EXPECT_EQ(steps[3].kind, ReplayStep::Click);
	// A click that says nothing more is one click of the primary button.
	EXPECT_EQ(steps[3].clicks, 1);
	EXPECT_EQ(steps[3].buttons, Keys::primaryButton);
	ASSERT_EQ(steps[4].keys.size(), 2u);
	// The same byte as for Page_Down in the table of strokes: a key step reads its words as stroke
	// names, one key for each.
	EXPECT_EQ(steps[4].keys[1].bytes, "\x0c");
	// Text is typed as it stands after the one blank, a key-down a character.
	std::vector<std::string> typed;
	// The script has two blanks after "text": the first ends the step's word, the second is typed,
	// and so is the blank at the end of the line. The é is two bytes but one key, which makes
	// seven keys.
	for (const ReplayKey& key : steps[5].keys)
		typed.push_back(key.bytes);
	EXPECT_EQ(typed, (std::vector<std::string>{" ", "h", "é", "l", "l", "o", " "}));
	EXPECT_EQ(steps[6].number, 2);
	EXPECT_EQ(steps[7].number, 3);
	// A path may hold blanks, but the one at the end of the line is dropped: "a b.png " becomes "a
	// b.png".
	EXPECT_EQ(steps[8].path, "a b.png");
	// The closing word "blocks" is taken off before the rest becomes the path, so "tree one.txt
	// blocks" leaves "tree one.txt", and withGlyphs is false.
	EXPECT_EQ(steps[9].path, "tree one.txt");
	EXPECT_FALSE(steps[9].withGlyphs);
	EXPECT_EQ(steps[11].kind, ReplayStep::Quit);
}

// One blank ends the step's word and the rest is the text, blanks at both ends included:
// "clipboard  two words " gives " two words ". Without any text it is still a valid step that sets
// an empty text, unlike "text", which is refused when no characters follow.
TEST(ReplayScript, ClipboardTakesTheRestOfTheLineOrEmptiesIt)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("clipboard  two words \nclipboard\n")) << testing::PrintToString(script.Errors());
	ASSERT_EQ(script.Steps().size(), 2u);
	EXPECT_EQ(script.Steps()[0].kind, ReplayStep::SetClipboard);
	EXPECT_EQ(script.Steps()[0].text, " two words ");
	EXPECT_EQ(script.Steps()[1].kind, ReplayStep::SetClipboard);
	EXPECT_EQ(script.Steps()[1].text, "");
	// The step's word has to match whole: this is not "clipboard" followed by "s x".
	EXPECT_FALSE(script.Parse("clipboards x\n"));
}

// The word of the step decides the type: plain "clipboard" and "clipboard-save-text" mean
// text/plain, "clipboard-xml" means text/xml. Setting and saving are two kinds, whatever the type.
TEST(ReplayScript, ClipboardFlavoursAreNamedByTheStep)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("clipboard a\nclipboard-xml <b>x</b>\\n\nclipboard-save-text copied text.txt\n"
	                         "clipboard-save all.xml\n"))
		<< testing::PrintToString(script.Errors());
	ASSERT_EQ(script.Steps().size(), 4u);
	EXPECT_EQ(script.Steps()[0].clipboardType, "text/plain");
	EXPECT_EQ(script.Steps()[1].kind, ReplayStep::SetClipboard);
	EXPECT_EQ(script.Steps()[1].clipboardType, "text/xml");
	// The script holds a backslash and an n here, which become a line break in the text; a real
	// line break would have ended the step.
	EXPECT_EQ(script.Steps()[1].text, "<b>x</b>\n");
	EXPECT_EQ(script.Steps()[2].kind, ReplayStep::SaveClipboard);
	EXPECT_EQ(script.Steps()[2].clipboardType, "text/plain");
	EXPECT_EQ(script.Steps()[2].path, "copied text.txt");
	EXPECT_EQ(script.Steps()[3].clipboardType, "") << "the XML when there is some, else the text";
	// A longer word is not taken for "clipboard-xml" with text after it, and the saving step below
	// is refused without a file.
	EXPECT_FALSE(script.Parse("clipboard-xmlx\n"));
	EXPECT_FALSE(script.Parse("clipboard-save-text\n"));
}

// Unlike the clipboard's text, the path loses the blanks at both ends and keeps those inside: "
// copied one.xml " becomes "copied one.xml".
TEST(ReplayScript, ClipboardSaveWritesToTheRestOfTheLine)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("clipboard-save  copied one.xml \n")) << testing::PrintToString(script.Errors());
	ASSERT_EQ(script.Steps().size(), 1u);
	EXPECT_EQ(script.Steps()[0].kind, ReplayStep::SaveClipboard);
	EXPECT_EQ(script.Steps()[0].path, "copied one.xml");
	EXPECT_FALSE(script.Parse("clipboard-save\n"));
	EXPECT_EQ(script.Errors(), (std::vector<std::string>{"1: usage: clipboard-save FILE"}));
	// It reads the window system, so not while a button is held.
	EXPECT_FALSE(script.Parse("press 1 2\nclipboard-save a.xml\nrelease\n"));
}

// The step takes exactly two words, so neither name can hold a blank: "a b c" is refused rather
// than split by guesswork.
TEST(ReplayScript, CopyFileNamesTheFileAndItsNewContents)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("copy-file theirs.xml page.xml\n")) << testing::PrintToString(script.Errors());
	ASSERT_EQ(script.Steps().size(), 1u);
	EXPECT_EQ(script.Steps()[0].kind, ReplayStep::CopyFile);
	// The step keeps FROM in text and TO in path; a player that mixes them up would overwrite the
	// wrong file.
	EXPECT_EQ(script.Steps()[0].text, "theirs.xml");
	EXPECT_EQ(script.Steps()[0].path, "page.xml");
	// The same script object parses three bad lines in turn and shows one error after each, so
	// Parse must drop the errors of the call before.
	for (const char* bad : {"copy-file\n", "copy-file a.xml\n", "copy-file a b c\n"}) {
		EXPECT_FALSE(script.Parse(bad)) << bad;
		EXPECT_EQ(script.Errors(), (std::vector<std::string>{"1: usage: copy-file FROM TO"})) << bad;
	}
}

// Cancelling is a Choose step with no paths, not a kind of its own. That is why "choose" without a
// path has to be an error: it would otherwise read as a cancel.
TEST(ReplayScript, ChooseNamesThePathsTheFileChooserPicks)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("choose a.xml sub/b.xml\nchoose-cancel\n")) << testing::PrintToString(script.Errors());
	ASSERT_EQ(script.Steps().size(), 2u);
	EXPECT_EQ(script.Steps()[0].kind, ReplayStep::Choose);
	EXPECT_EQ(script.Steps()[0].paths, (std::vector<std::string>{"a.xml", "sub/b.xml"}));
	EXPECT_EQ(script.Steps()[1].kind, ReplayStep::Choose);
	EXPECT_TRUE(script.Steps()[1].paths.empty());
	EXPECT_FALSE(script.Parse("choose\nchoose-cancel a.xml\n"));
	EXPECT_EQ(script.Errors(), (std::vector<std::string>{"1: usage: choose PATH...", "2: usage: choose-cancel"}));
}

TEST(ReplayScript, BadLinesAreAllReportedByNumberAndNothingIsKept)
{
	// A script and the full list of errors it must give, in order.
	struct BadCase {
		const char* script;
		std::vector<std::string> errors;
	};
	// The rules that reach over several lines are held here too. An error about a held button
	// stands at the refused step and names the line of the press, but a press that is never
	// released is reported at the press itself. After "quit" or "crash" the error stands at the
	// step that follows. In "caf\xc3" the last byte opens a two-byte character that the line's end
	// cuts off.
	const BadCase cases[] = {
		{"jump 1 2\n", {"1: unknown step \"jump\""}},
		{"wait\npress 1\n",
	     {"2: usage: press X Y [shift] [ctrl] [alt] [clicks N] [button primary|secondary|tertiary]"}},
		{"press 1 2 hard\n",
	     {"1: can't use \"hard\": usage: press X Y [shift] [ctrl] [alt] [clicks N] [button "
	      "primary|secondary|tertiary]"}},
		{"key\nkey Hyper_L\n", {"1: usage: key STROKE...", "2: unknown key \"Hyper_L\""}},
		{"answer -1\nwindow 0\nshot\n",
	     {"1: usage: answer BUTTON (0 is the first button)", "2: usage: window NUMBER (1 is the first window opened)",
	      "3: usage: shot FILE"}},
		{"text\n", {"1: usage: text CHARACTERS"}},
		{"release\n", {"1: no button is held"}},
		{"press 1 1\nwait\nshot a.png\nrelease\n",
	     {"2: a button is held since line 1: release it first", "3: a button is held since line 1: release it first"}},
		{"press 1 1\nkey a\n", {"1: the button pressed here is never released"}},
		{"quit\nwait\n", {"2: nothing can follow \"quit\" (line 1)"}},
		{"crash\nwait-autosave\n", {"2: nothing can follow \"crash\" (line 1)"}},
		{"wait-autosave 3\ncrash now\n", {"1: usage: wait-autosave", "2: usage: crash"}},
		{"press 1 1\nwait-autosave\nrelease\n", {"2: a button is held since line 1: release it first"}},
		{"text caf\xc3\n", {"1: the line is not UTF-8 text"}},
		{"resize-window 0 10\n", {"1: usage: resize-window WIDTH HEIGHT"}},
		{"clipboard a\\qb\n", {"1: a backslash in the clipboard's text starts \\n, \\t or \\\\"}},
		{"drop-text 1 2\ndrop-text 1 x y\ndrop-files 1 2\n",
	     {"1: usage: drop-text X Y TEXT", "2: usage: drop-text X Y TEXT", "3: usage: drop-files X Y PATH..."}},
		{"drop-text 1 2 a\\qb\n", {"1: a backslash in the dropped text starts \\n, \\t or \\\\"}},
		{"press 1 1\ndrop-text 3 4 a\nrelease\n", {"2: a button is held since line 1: release it first"}},
	};
	for (const BadCase& c : cases) {
		ReplayScript script;
		EXPECT_FALSE(script.Parse(c.script)) << c.script;
		// Comparing the whole list also catches a second message for the same mistake.
		EXPECT_EQ(script.Errors(), c.errors) << c.script;
	}
}

// What another program puts on the clipboard, line breaks and tabs written
// as in printed alerts.
TEST(ReplayScript, ClipboardTextKeepsItsBlanksAndUndoesItsEscapes)
{
	ReplayScript script;
	// The script holds each escape as two characters, so this is one line. The first blank ends
	// the step's word; the second, and the one at the end, belong to the text.
	ASSERT_TRUE(script.Parse("clipboard  two\\nlines\\tand \\\\ \n")) << testing::PrintToString(script.Errors());
	ASSERT_EQ(script.Steps().size(), 1u);
	EXPECT_EQ(script.Steps()[0].kind, ReplayStep::SetClipboard);
	EXPECT_EQ(script.Steps()[0].text, " two\nlines\tand \\ ");
}

// Another program's drops: the text keeps its blanks and the clipboard's
// escapes, the files are the words that follow the point.
TEST(ReplayScript, DropsTakeAPointAndTheirTextOrFiles)
{
	ReplayScript script;
	// One blank ends the point, so of the two after -3 the second starts the text. The paths of
	// drop-files are split at blanks and so can't hold any.
	ASSERT_TRUE(script.Parse("drop-text 12 -3  two\\nlines \ndrop-files 5 6 a.xml sub/b.xml\n"))
		<< testing::PrintToString(script.Errors());
	ASSERT_EQ(script.Steps().size(), 2u);
	const ReplayStep& text = script.Steps()[0];
	EXPECT_EQ(text.kind, ReplayStep::DropText);
	EXPECT_EQ(text.x, 12);
	EXPECT_EQ(text.y, -3);
	EXPECT_EQ(text.text, " two\nlines ");
	const ReplayStep& files = script.Steps()[1];
	EXPECT_EQ(files.kind, ReplayStep::DropFiles);
	EXPECT_EQ(files.x, 5);
	EXPECT_EQ(files.y, 6);
	EXPECT_EQ(files.paths, (std::vector<std::string>{"a.xml", "sub/b.xml"}));
}

// Keys and text may come between press and release, but "wait" may not, so it stands after the
// release, where it also shows that the hold is over.
TEST(ReplayScript, KeysMayGoToAWindowWhileAButtonIsHeld)
{
	ReplayScript script;
	EXPECT_TRUE(script.Parse("press 1 1\nmove 5 5\nkey shift+Down\ntext x\nrelease 5 5\nwait\n"))
		<< testing::PrintToString(script.Errors());
}

// The quoted text comes first, then an optional number and place, then the modifiers, clicks and
// button. The press, move and release stand in this order because a release is refused when no
// button is held.
TEST(ReplayScript, TextStepsNameTheTextItsOccurrenceAndWhereOnIt)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("click-text \"two words\"\n"
	                         "press-text \"say \\\"hi\\\" \\\\\" 3 end shift clicks 2\n"
	                         "move-text \"x\" start\n"
	                         "release-text \"12\" 2 middle\n"
	                         "click-text \"7\"  ctrl button secondary\n"))
		<< testing::PrintToString(script.Errors());
	const std::vector<ReplayStep>& steps = script.Steps();
	ASSERT_EQ(steps.size(), 5u);
	EXPECT_EQ(steps[0].kind, ReplayStep::Click);
	// The step has the same kind as a plain "click"; target tells a player to look up address
	// instead of using x and y.
	EXPECT_EQ(steps[0].target, ReplayStep::AtText);
	EXPECT_EQ(steps[0].address, "two words");
	EXPECT_EQ(steps[0].occurrence, 1);
	EXPECT_EQ(steps[0].anchor, ReplayStep::Middle) << "a text is aimed at in its middle";
	// True without any coordinates, since the text supplies the point; a bare "release" has it
	// false.
	EXPECT_TRUE(steps[0].hasPoint);
	EXPECT_EQ(steps[1].kind, ReplayStep::Press);
	// In the script this is "say \"hi\" \\" in quotes: the escaped quotes don't end the text, and
	// the doubled backslash is one.
	EXPECT_EQ(steps[1].address, "say \"hi\" \\");
	EXPECT_EQ(steps[1].occurrence, 3);
	EXPECT_EQ(steps[1].anchor, ReplayStep::End);
	EXPECT_EQ(steps[1].modifiers, Keys::shiftModifier);
	EXPECT_EQ(steps[1].clicks, 2);
	EXPECT_EQ(steps[2].kind, ReplayStep::Move);
	EXPECT_EQ(steps[2].anchor, ReplayStep::Start);
	EXPECT_EQ(steps[3].kind, ReplayStep::Release);
	EXPECT_TRUE(steps[3].hasPoint);
	EXPECT_EQ(steps[3].address, "12") << "a text of digits is the text, the number after it the occurrence";
	EXPECT_EQ(steps[3].occurrence, 2);
	EXPECT_EQ(steps[3].anchor, ReplayStep::Middle);
	EXPECT_EQ(steps[4].address, "7");
	EXPECT_EQ(steps[4].occurrence, 1);
	EXPECT_EQ(steps[4].modifiers, Keys::optionModifier);
	EXPECT_EQ(steps[4].buttons, Keys::secondaryButton);
	for (const ReplayStep& step : steps)
		EXPECT_EQ(step.x, 0) << "the point is found as the step plays";
}

// The path takes the place of the quoted text and needs no quotes. The places differ from those of
// a text: "above" and "below" are for blocks alone, and "middle" is for texts alone.
TEST(ReplayScript, BlockStepsNameTheElementsPathAndWhereOnIt)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("click-block body/p[2]\n"
	                         "click-block body/div[10]/ul/li[3] end clicks 2\n"
	                         "press-block body above alt\n"
	                         "release-block head/title below\n"))
		<< testing::PrintToString(script.Errors());
	const std::vector<ReplayStep>& steps = script.Steps();
	ASSERT_EQ(steps.size(), 4u);
	EXPECT_EQ(steps[0].kind, ReplayStep::Click);
	EXPECT_EQ(steps[0].target, ReplayStep::AtBlock);
	EXPECT_EQ(steps[0].address, "body/p[2]");
	EXPECT_EQ(steps[0].anchor, ReplayStep::Start) << "a block is aimed at its start";
	EXPECT_EQ(steps[1].anchor, ReplayStep::End);
	EXPECT_EQ(steps[1].clicks, 2);
	EXPECT_EQ(steps[2].kind, ReplayStep::Press);
	EXPECT_EQ(steps[2].anchor, ReplayStep::Above);
	EXPECT_EQ(steps[2].modifiers, Keys::optionModifier);
	EXPECT_EQ(steps[3].kind, ReplayStep::Release);
	EXPECT_EQ(steps[3].anchor, ReplayStep::Below);

	std::vector<ReplayScript::ElementPathStep> path;
	std::string error;
	// An element without a number is the first of its name: "body/div[10]/p" gives body 1, div 10
	// and p 1.
	ASSERT_TRUE(ReplayScript::ParseElementPath("body/div[10]/p", &path, &error)) << error;
	ASSERT_EQ(path.size(), 3u);
	EXPECT_EQ(path[0].name, "body");
	EXPECT_EQ(path[0].index, 1);
	EXPECT_EQ(path[1].name, "div");
	EXPECT_EQ(path[1].index, 10);
	EXPECT_EQ(path[2].name, "p");
	// Refused are an empty path, an empty name at the start, the end or between slashes, the
	// number 0 since counting starts at 1, and brackets that are empty, unclosed, unopened,
	// without a name or without a number in them.
	for (const char* bad : {"", "body/", "/body", "body//p", "p[0]", "p[]", "p[2", "p[x]", "[2]", "p]"})
		EXPECT_FALSE(ReplayScript::ParseElementPath(bad, &path, &error)) << bad;
}

// Each mistake has its own message, and the usage follows where the form of the line is at fault.
// A press that is refused holds no button, so the plain release after the unknown button "middle"
// is an error as well.
TEST(ReplayScript, BadTextAndBlockStepsAreRefusedWithTheirReason)
{
	// A std::string, so that the cases below can put the line number and reason in front of it
	// with a plus.
	const std::string clickText = "click-text \"TEXT\" [N] [start|end|middle] [shift] [ctrl] [alt] [clicks N] [button "
								  "primary|secondary|tertiary]";
	struct BadCase {
		const char* script;
		std::vector<std::string> errors;
	};
	const BadCase cases[] = {
		{"click-text\n", {"1: usage: " + clickText}},
		{"click-text word\n", {"1: the text is written in quotes: usage: " + clickText}},
		{"click-text \"word\n", {"1: the text's closing quote is missing"}},
		{"click-text \"\"\n", {"1: the text is empty"}},
		{"click-text \"a\\b\"\n", {"1: a backslash in the text starts \\\" or \\\\"}},
		{"click-text \"a\"b\n", {"1: a blank must follow the text's closing quote"}},
		{"click-text \"a\" 0\n", {"1: the occurrence \"0\" is not a number from 1 up"}},
		{"click-text \"a\" above\n", {"1: can't use \"above\": usage: " + clickText}},
		{"click-text \"a\" end start\n", {"1: can't use \"start\": usage: " + clickText}},
		{"move-text \"a\" clicks 2\n",
	     {"1: can't use \"clicks\": usage: move-text \"TEXT\" [N] [start|end|middle] [shift] [ctrl] [alt]"}},
		{"press-text \"a\" button middle\nrelease\n",
	     {"1: unknown button \"middle\" (primary, secondary or tertiary)", "2: no button is held"}},
		{"release-text \"a\"\n", {"1: no button is held"}},
		{"press-text \"a\"\nxml a.xml\nrelease-text \"b\"\n", {"2: a button is held since line 1: release it first"}},
		{"click-block\n",
	     {"1: usage: click-block PATH [start|end|above|below] [shift] [ctrl] [alt] [clicks N] "
	      "[button primary|secondary|tertiary]"}},
		{"click-block body/p[0]\n",
	     {"1: \"body/p[0]\" is no element path: NAME[N]/NAME[N]... below the root, N from 1"}},
		{"click-block body middle\n",
	     {"1: can't use \"middle\": usage: click-block PATH [start|end|above|below] "
	      "[shift] [ctrl] [alt] [clicks N] [button primary|secondary|tertiary]"}},
		{"move-block body 2\n",
	     {"1: can't use \"2\": usage: move-block PATH [start|end|above|below] [shift] [ctrl] [alt]"}},
		{"click-texts \"a\"\n", {"1: unknown step \"click-texts\""}},
	};
	for (const BadCase& c : cases) {
		ReplayScript script;
		EXPECT_FALSE(script.Parse(c.script)) << c.script;
		EXPECT_EQ(script.Errors(), c.errors) << c.script;
	}
}

// Line breaks and tabs become \n and \t so that an alert stays on one line, and a backslash is
// doubled so that one in the text can't be taken for an escape: a backslash and b print as \\b.
// The number after the arrow counts the buttons from 0, so 2 is "Save" in the second alert.
TEST(ReplayPlayer, AlertsArePrintedOnOneLineEach)
{
	EXPECT_EQ(ReplayPlayer::AlertLine("Invalid XML, somewhere near:\n\n<a>\\b\t", {"OK"}, 0),
	          "alert: Invalid XML, somewhere near:\\n\\n<a>\\\\b\\t [OK] -> 0");
	EXPECT_EQ(ReplayPlayer::AlertLine("\"a\" has unsaved changes.", {"Cancel", "Don’t Save", "Save"}, 2),
	          "alert: \"a\" has unsaved changes. [Cancel|Don’t Save|Save] -> 2");
}

}  // namespace

// Modifiers belong to the step that names them and don't carry over: the move after "move 5 5
// ctrl" has none. A release may name them with or without a point, so "release alt" must not take
// "alt" for a coordinate.
TEST(ReplayScript, MovesAndReleasesSayWhichModifierKeysAreHeld)
{
	ReplayScript script;
	ASSERT_TRUE(script.Parse("press 1 1\nmove 5 5 ctrl\nmove 6 6\nrelease alt\npress 1 1\nrelease 7 7 shift ctrl\n"))
		<< testing::PrintToString(script.Errors());
	const std::vector<ReplayStep>& steps = script.Steps();
	ASSERT_EQ(steps.size(), 6u);
	EXPECT_EQ(steps[1].modifiers, Keys::optionModifier) << "Ctrl with the pointer is option";
	EXPECT_EQ(steps[2].modifiers, 0) << "none held unless given";
	EXPECT_EQ(steps[3].modifiers, Keys::optionModifier);
	EXPECT_FALSE(steps[3].hasPoint);
	EXPECT_EQ(steps[5].modifiers, Keys::shiftModifier | Keys::optionModifier);
	EXPECT_TRUE(steps[5].hasPoint);
	// Clicks are counted by the press, so a move can't give them. The press and release around it
	// still pair up, which leaves one error.
	EXPECT_FALSE(script.Parse("press 1 1\nmove 5 5 clicks 2\nrelease\n"));
	EXPECT_EQ(script.Errors(), std::vector<std::string>({"2: usage: move X Y [shift] [ctrl] [alt]"}));
}
