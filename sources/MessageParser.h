#pragma once

#include "foundation/string_slice.h"

class Document;
class Element;
class LinesList;

// Turns a received plain-text message into a tree: "message" holding a
// "head" of the headers worth keeping and a "body" of paragraphs,
// quotations with their attributions, signatures, links and emphasis.
// Every byte is accepted; nothing here fails on odd input. The text nodes
// borrow the message's bytes, which the caller keeps as long as the tree.
class MessageParser {
public:
	// Makes "message", "head" and "body" in the empty document.
	MessageParser(string_slice text, Document* document);

	void Parse();

	// The next line, terminator included (LF, CR, or LF and CR together in
	// either order); the last line may have none.
	string_slice GetLine();
	bool AtEOF() const { return cursor >= text.end(); }
	// Empty, or only blanks, tabs, carriage returns and line feeds.
	static bool IsBlank(string_slice line);
	// Splits at the first colon; false when there is none.
	static bool ParseHeader(string_slice line, string_slice* name, string_slice* value);
	// The leading run of blanks and quote characters (':', '>', '|') up to
	// the last quote character is the prefix; the rest starts at the first
	// other byte. Without a quote character the whole line is the rest.
	static void ParseQuote(string_slice line, string_slice* prefix, string_slice* rest);
	// Takes the lines introducing a quotation ("... wrote:") off the end of
	// the list; the caller owns the "attribution" made of them, or gets null.
	Element* StripAttribution(LinesList* lines);
	// Adds the lines to the container as paragraphs (and a signature after a
	// "-- " line), then empties the list.
	void HandleParas(LinesList* lines, Element* container);
	// A "p" of the lines (the caller owns it), or null when there are none;
	// the list is emptied.
	Element* BuildParagraph(LinesList* lines);
	// Fills the element with the lines' text, making links and emphasis.
	void FillBlock(Element* element, LinesList* lines);
	// Appends the quotation to the body when it holds a paragraph of its
	// own, else deletes it.
	void FinishQuote(Element* quote, Element* body);
	static bool IsEmailAddress(string_slice word);

private:
	void ParseHeaders();
	void ParseBody();

	string_slice text;
	Document* document;
	const char* cursor;
	Element* head;
	Element* body;
};
