#pragma once

#include "DocumentSource.h"
#include "FileText.h"

#include <ctime>
#include <memory>
#include <string>

class Element;
class Node;

// An e-mail or news message: a received one (plain text, parsed into a
// tree), or one composed here from a prototype or as a reply. Outgoing
// messages are saved as plain text in the outgoing mail or news folder and
// handed to the transports from there. Its menus call "Send", "Post",
// "EmailReply", "PostReply" and "Trash".
class MessageFileSource : public DocumentSource {
public:
	// A received message (parsed, and marked read), or with asNewMessage a
	// prototype (XML) to compose a new one from. Raises OSException when the
	// file cannot be read and lets InvalidXMLException through.
	MessageFileSource(string_slice path, bool asNewMessage);
	// Takes the tree (a reply); the message has no file yet.
	MessageFileSource(Document* document, bool asNewMessage);
	~MessageFileSource() override;

	String FunctionCall(String function, String args, StyleScriptable* context) override;
	Document* GetDocument() override { return document.get(); }
	// The file's name; "Reply" for a message not saved yet.
	string_slice GetWindowTitle() override;
	// incoming- or outgoing- (by a From header), mail- or news- (by a
	// Newsgroups header), then "menu", from "Aux-Docs/".
	DocumentSource* MakeMenuDocSource() override;
	// An unsaved message gets the caret in its empty subject, else at the end.
	void AttachedToDirector(DisplayDirector* director) override;
	// Saves as text in the outgoing folder under the subject and the time,
	// with the date restamped; an empty subject or a name already taken is
	// refused with an alert. True when the message was written.
	bool Save() override;
	bool IsNewDocument() override { return path.empty(); }
	String DocumentPath() override { return path; }
	bool CanCloseOnSpacebar() override { return true; }
	bool IsNewMessage() override { return newMessage; }
	bool IsSent() override { return sent; }

	// Saved first when it has changes; a refused save sends nothing. A
	// failure is raised and leaves the message unsent, its file as it was.
	void Send();
	void Post();
	// Closes the window, then moves the file to the trash.
	void Trash();
	// Opens a reply in a new window.
	void Reply(bool news);
	// The reply's tree (the caller owns it).
	Document* BuildReply(bool news);
	// A deep copy of the node that owns every string; null for the kinds
	// of node that are not copied. Signatures are left out at every depth.
	static Node* CloneNode(Node* node, Document* document);

	Element* Head() const;
	String Path() const { return path; }

	// Where the time of a save comes from (tests fix it).
	static void SetClock(time_t (*clock)());

private:
	void StampDate(Element* head, time_t now);
	bool Write(time_t now, bool firstSave);

	String path;
	DisplayDirector* director = nullptr;
	bool newMessage = false;
	bool sent = false;
	// Declared before the document, so the tree dies before the bytes it borrows.
	std::unique_ptr<FileText> text;
	// A MIME message's text as a reader sees it, which the tree borrows instead.
	std::string decoded;
	std::unique_ptr<Document> document;
};
