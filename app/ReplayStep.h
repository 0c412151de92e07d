#pragma once

#include "Keys.h"

#include <string>
#include <vector>

// One key-down as the window system would deliver it.
struct ReplayKey {
	std::string bytes;
	int modifiers = 0;
};

// One line of a replay script, read and checked.
struct ReplayStep {
	enum Kind {
		Press,
		Move,
		Release,
		Click,
		Type,  // "key" and "text": key-downs posted together
		Wait,
		Answer,
		Shot,
		Dump,
		WriteXML,
		Show,
		ListWindows,
		SelectWindow,
		MoveWindow,
		ResizeWindow,
		Quit,
		SetClipboard,
		SaveClipboard,
		CopyFile,      // another program copies a file over another in place
		WaitAutosave,  // until every recovery copy is current
		Crash,         // the program is killed with SIGKILL
		Choose,        // answers the next file chooser (no paths: Cancel)
		Print,         // answers the next print dialog: a PDF file to print into
		Recent,        // another program adds a file to the desktop's recent list
		DropText,      // another program drops plain text at a view point
		DropFiles,     // a file manager drops files at a view point
	};

	// What a pointer step aims at: a point of the view, a shown text (the
	// N-th place it is shown) or a block found by its element's path.
	enum Target {
		AtPoint,
		AtText,
		AtBlock,
	};
	// Where on the text or block the pointer goes.
	enum Anchor {
		Start,
		End,
		Middle,
		Above,
		Below,
	};

	Kind kind = Wait;
	int line = 0;
	Target target = AtPoint;
	// The text, or the element path ("body/p[2]").
	std::string address;
	int occurrence = 1;
	Anchor anchor = Middle;
	// The pointer in view coordinates, or the window's left-top or size.
	int x = 0;
	int y = 0;
	// A release without a point happens where the pointer is.
	bool hasPoint = false;
	int buttons = Keys::primaryButton;
	int clicks = 1;
	int modifiers = 0;
	// The button of "answer", the number of "window".
	int number = 0;
	std::vector<ReplayKey> keys;
	// What "choose" picks, the files "drop-files" drops.
	std::vector<std::string> paths;
	// Where "shot", "dump", "xml", "clipboard-save" and "copy-file" write.
	std::string path;
	// What "clipboard" puts on the clipboard, the text "drop-text" drops;
	// the file "copy-file" copies.
	std::string text;
	// The flavour "clipboard" and "clipboard-xml" offer ("text/plain",
	// "text/xml"), and the one "clipboard-save-text" writes ("text/plain";
	// empty for "clipboard-save": the XML when there is some).
	std::string clipboardType;
	// "dump FILE blocks" leaves out the glyphs.
	bool withGlyphs = true;
};
