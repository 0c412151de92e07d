// Random steps of a user on real documents in a headless window: clicks,
// double and triple clicks, shift-clicks, drags, typed characters, Return,
// Backspace, Delete, Tab, arrows, Home and End, undo and redo by Escape and
// by Ctrl+Z, copy, cut and paste of what was copied or of text another
// program put on the clipboard. After every step the tree must hold
// (EditorChecks); at the end undoing everything must give back the document
// byte for byte and redoing everything the edited one. An alert that is not
// a message meant for the user counts as a fault.
#include "EditorChecks.h"
#include "EditorWindow.h"
#include "app/Keys.h"
#include "app/Platform.h"
#include "app/WindowDirector.h"
#include "foundation/AlertHandler.h"
#include "selection/Selection.h"
#include "system/Preferences.h"
#include "tests/directors/ScriptedPointer.h"
#include "tests/support/EditedDocuments.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Alerts that tell the user of an edit the editor does not make; they are
// not faults.
const char* const toleratedAlerts[] = {
	"Making a new element from a GlyphsSelection with an embedded element is Coming Soon!",
};
// The end of the refusal of a typed tag name that is no XML name.
const char* const refusedNameText = "\u201D can\u2019t be the name of an element: ";

bool IsTolerated(const std::string& text)
{
	return std::find(std::begin(toleratedAlerts), std::end(toleratedAlerts), text) != std::end(toleratedAlerts) ||
	       (text.rfind("\u201C", 0) == 0 && text.find(refusedNameText) != std::string::npos);
}

// Records every alert instead of showing it, and answers the safe button.
class AlertRecorder : public AlertHandler {
public:
	int RunAlert(const AlertRequest& request) override
	{
		texts.push_back(request.text);
		return 0;
	}
	std::vector<std::string> texts;
};

// The view widths tried: 520, 300 and 180 pixels of text between the
// margins.
const int windowWidths[] = {640, 420, 300};
// Short enough that a run tries many inputs a second.
constexpr int stepLimit = 64;
// More undo steps than 64 steps can make is a history that never ends.
constexpr int undoLimit = 4096;

const char* const typedCharacters[] = {
	"a",
	"b",
	"Z",
	" ",
	"'",
	"\"",
	"-",
	"<",
	">",
	"&",
	".",
	"1",
	"]",
	"\xC3\xA9",
	"\xE2\x82\xAC",
	"\xC2\xA0",
	"\xE6\x97\xA5",
	"\xF0\x9F\x98\x80",
};
// What text from another program is made of (mapped from the input).
const char clipboardCharacters[] = "abc XYZ\n\t</>&\"'-]];.";

// What every input shares, made once: the home folders point at a
// temporary one and the headless platform stays installed for the run.
struct Setup {
	UserFolders folders;
	ScriptedPlatform platform;
	AlertRecorder alerts;
	std::vector<std::string> documents;
};

Setup* setup = nullptr;
// TARNWICK_FUZZ_TRACE set: each step and the document after it go to the
// error output, to read what an input does.
bool trace = false;

// Reads the input from the front; past its end every byte is 0.
class Input {
public:
	Input(const uint8_t* data, size_t size) : data(data), size(size) {}
	bool Empty() const { return size == 0; }
	unsigned Byte()
	{
		if (size == 0)
			return 0;
		size--;
		return *data++;
	}

private:
	const uint8_t* data;
	size_t size;
};

[[noreturn]] void Fault(const std::string& what, const std::vector<std::string>& steps)
{
	fprintf(stderr, "fuzz_editor: %s\nsteps:\n", what.c_str());
	for (size_t i = 0; i < steps.size(); i++)
		fprintf(stderr, "  %zu: %s\n", i, steps[i].c_str());
	__builtin_trap();
}

// Control characters as \xNN, so that a step reads on one line.
std::string Printable(const std::string& text)
{
	std::string shown;
	for (unsigned char c : text) {
		if (c < 0x20 || c == 0x7F) {
			char escape[8];
			snprintf(escape, sizeof escape, "\\x%02X", c);
			shown += escape;
		}
		else
			shown += (char) c;
	}
	return shown;
}

std::string At(BPoint point)
{
	return std::to_string((int) point.x) + "," + std::to_string((int) point.y);
}

// A view point over the document's text or just beside it, in the part of
// the view that shows the document (where no press starts a scroll).
BPoint PointFrom(Input& input, EditorWindow& window)
{
	WindowDirector* director = window.Director();
	int hMargin = director->GetHMargin(), vMargin = director->GetVMargin();
	int left = hMargin - 16, across = window.Width() - 2 * hMargin + 32;
	int shown = std::min(director->GetDocumentHeight() + 16, window.Height() - 2 * vMargin - 1);
	int x = left + (int) (input.Byte() * (unsigned) across / 256);
	int y = vMargin + (int) (input.Byte() * (unsigned) std::max(shown, 1) / 256);
	return BPoint((float) x, (float) y);
}

int ModifiersFrom(unsigned bits)
{
	return ((bits & 1) ? Keys::shiftModifier : 0) | ((bits & 2) ? Keys::optionModifier : 0);
}

std::string ModifierNames(int modifiers)
{
	std::string names;
	if (modifiers & Keys::shiftModifier)
		names += "shift ";
	if (modifiers & Keys::optionModifier)
		names += "option ";
	return names;
}

// Plays one step decoded from the input; answers what it was.
std::string PlayStep(Input& input, EditorWindow& window)
{
	unsigned choice = input.Byte() % 17;
	switch (choice) {
		case 0:
		case 1: {
			BPoint point = PointFrom(input, window);
			window.Click(point, 1, 0);
			return "click at " + At(point);
		}
		case 2:
		case 3: {
			// The first click places a caret at the nearest character
			// boundary; the further ones land on what it selected, so
			// that each promotes it.
			BPoint point = PointFrom(input, window);
			int clicks = choice == 2 ? 2 : 3;
			window.Click(point, 1, 0);
			std::string text = std::to_string(clicks) + " clicks at " + At(point);
			for (int click = 2; click <= clicks; click++) {
				BPoint on = point;
				window.SelectionPoint(&on);
				window.Click(on, click, 0);
				text += click == 2 ? " then " + At(on) : ", " + At(on);
			}
			return text;
		}
		case 4: {
			BPoint point = PointFrom(input, window);
			window.Click(point, 1, Keys::shiftModifier);
			return "shift-click at " + At(point);
		}
		case 5: {
			unsigned shape = input.Byte();
			int modifiers = (shape & 4) ? Keys::optionModifier : 0;
			// Bit 3: from the selection, which moves it (or copies it with
			// Option) to where the button goes up; otherwise from a point.
			std::vector<BPoint> points = {PointFrom(input, window)};
			if (shape & 8)
				window.SelectionPoint(&points[0]);
			std::string text = ModifierNames(modifiers) + "drag from " + At(points[0]);
			for (unsigned i = 0; i <= shape % 4; i++) {
				BPoint next = PointFrom(input, window);
				if (next == points.back())
					next.x += 2;
				points.push_back(next);
				text += " to " + At(next);
			}
			window.Drag(points, modifiers);
			return text;
		}
		case 6:
		case 7: {
			const char* character = typedCharacters[input.Byte() % std::size(typedCharacters)];
			window.Key(character, 0);
			return std::string("type \"") + character + "\"";
		}
		case 8: {
			unsigned which = input.Byte();
			static const char backspace[] = {Keys::backspaceByte, 0};
			static const char tab[] = {Keys::tabByte, 0};
			static const char newline[] = {Keys::returnByte, 0};
			const struct {
				string_slice key;
				const char* name;
			} keys[] = {
				{newline, "return"},          {backspace, "backspace"},
				{Keys::DelKey, "delete"},     {tab, "tab"},
				{Keys::LeftArrowKey, "left"}, {Keys::RightArrowKey, "right"},
				{Keys::UpArrowKey, "up"},     {Keys::DownArrowKey, "down"},
				{Keys::HomeKey, "home"},      {Keys::EndKey, "end"},
				{Keys::PageUpKey, "page up"}, {Keys::PageDownKey, "page down"},
			};
			auto& key = keys[which % std::size(keys)];
			int modifiers = ModifiersFrom(which / std::size(keys));
			window.Key(key.key, modifiers);
			return ModifierNames(modifiers) + key.name;
		}
		case 9:
			window.Key(Keys::EscKey, 0);
			return "escape";
		case 10:
			window.Key(Keys::EscKey, Keys::shiftModifier);
			return "shift escape";
		case 11:
			window.Key("z", Keys::commandModifier);
			return "ctrl z";
		case 12:
			window.Key("z", Keys::commandModifier | Keys::shiftModifier);
			return "shift ctrl z";
		case 13:
			window.Key("c", Keys::commandModifier);
			return "ctrl c";
		case 14:
			window.Key("x", Keys::commandModifier);
			return "ctrl x";
		case 15:
			window.Key("v", Keys::commandModifier);
			return "ctrl v";
		default: {
			// The high bit of the length byte: any ASCII but NUL (which a
			// clipboard's text cannot hold), control characters and
			// carriage returns too.
			unsigned shape = input.Byte();
			std::string text;
			for (unsigned length = shape % 32; length > 0; length--) {
				unsigned byte = input.Byte();
				text += (shape & 0x80) ? (char) ((byte & 0x7F) ? byte & 0x7F : 0x7F)
				                       : clipboardCharacters[byte % (sizeof clipboardCharacters - 1)];
			}
			setup->platform.SetClipboardText(text);
			return "clipboard \"" + Printable(text) + "\"";
		}
	}
}

void CheckAlerts(size_t& seen, const std::vector<std::string>& steps)
{
	const std::vector<std::string>& texts = setup->alerts.texts;
	for (; seen < texts.size(); seen++) {
		if (!IsTolerated(texts[seen]))
			Fault("alert: " + texts[seen], steps);
	}
}

void Check(EditorWindow& window, size_t& alertsSeen, const std::vector<std::string>& steps)
{
	CheckAlerts(alertsSeen, steps);
	std::string fault = EditorFault(window.Director());
	if (!fault.empty())
		Fault(fault, steps);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	setup = new Setup;
	const char* top = getenv("TARNWICK_SOURCE_DIR");
	std::string data = std::string(top ? top : TARNWICK_SOURCE_TREE) + "/";
	setup->folders.Set("TARNWICK_APP_DIRECTORY", data);
	Platform::Install(&setup->platform);
	AlertHandler::Install(&setup->alerts);
	setup->documents = EditedDocuments::All(data);
	trace = getenv("TARNWICK_FUZZ_TRACE") != nullptr;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Input input(data, size);
	// The first byte: the document, how wide the window is (narrow ones
	// wrap more lines), and whether it opens its first view only and lays
	// out the rest a slice after each step, as a window does between
	// events, until the steps are done.
	unsigned first = input.Byte();
	const std::string& xml = setup->documents[first % setup->documents.size()];
	const int width = windowWidths[first / setup->documents.size() % std::size(windowWidths)];
	const bool inSlices = first / (setup->documents.size() * std::size(windowWidths)) % 2 == 1;
	setup->platform.SetClipboardText("pasted \"line\"\nand\tthe next");
	setup->alerts.texts.clear();
	size_t alertsSeen = 0;
	std::vector<std::string> steps;
	{
		EditorWindow window(xml, width, setup->platform.peer, inSlices);
		Document* document = window.GetDocument();
		const std::string original = WrittenDocument(document);
		Check(window, alertsSeen, steps);
		for (int step = 0; step < stepLimit && !input.Empty(); step++) {
			steps.push_back(PlayStep(input, window));
			if (trace) {
				Selection* selection = window.Director()->GetSelection();
				fprintf(stderr, "%d: %s (selection: %s)\n%s\n", step, steps.back().c_str(),
				        selection ? typeid(*selection).name() : "none", WrittenDocument(document).c_str());
			}
			Check(window, alertsSeen, steps);
			if (inSlices)
				window.LayOutSlice();
		}
		WindowDirector* director = window.Director();
		director->FinishLayout();
		steps.push_back("the rest laid out");
		Check(window, alertsSeen, steps);
		steps.pop_back();
		const std::string edited = WrittenDocument(document);
		const bool couldRedo = director->CanRedo();
		int undone = 0;
		for (; director->CanUndo(); undone++) {
			if (undone == undoLimit)
				Fault("undo never ends", steps);
			// Ctrl+Z rather than Escape, which first closes an open tag
			// editor.
			window.Key("z", Keys::commandModifier);
			// Each step back holds the checks, not only the last: a tree
			// that goes wrong and right again on the way would pass unseen.
			steps.push_back("undo " + std::to_string(undone + 1));
			Check(window, alertsSeen, steps);
			steps.pop_back();
		}
		steps.push_back("undo all (" + std::to_string(undone) + ")");
		Check(window, alertsSeen, steps);
		if (WrittenDocument(document) != original)
			Fault("undoing everything gives another document:\n" + WrittenDocument(document) + "\noriginal:\n" +
			          original,
			      steps);
		for (int i = 0; i < undone; i++) {
			window.Key("z", Keys::commandModifier | Keys::shiftModifier);
			steps.push_back("redo " + std::to_string(i + 1));
			Check(window, alertsSeen, steps);
			steps.pop_back();
		}
		steps.push_back("redo all");
		Check(window, alertsSeen, steps);
		if (WrittenDocument(document) != edited)
			Fault("redoing everything gives another document:\n" + WrittenDocument(document) + "\nedited:\n" + edited,
			      steps);
		if (director->CanRedo() != couldRedo)
			Fault("redoing everything leaves another redo list", steps);
	}
	Preferences::DeletePreferences();
	return 0;
}
