/*
 * Turns a message file into a tree, runs the user's commands on it and writes it back as text.
 * FunctionCall maps command names to Send, Post, Reply and Trash; sending and posting save first
 * when needed, since the transports are given a file path. An empty path marks a message that has
 * no file yet, and saving, sending, the title and the first caret position depend on it.
 * BuildReply makes its tree from deep copies, so a reply does not depend on the bytes of the
 * message it answers.
 */
#include "MessageFileSource.h"

#include "MessageFileName.h"
#include "MessageFileWriter.h"
#include "MessageParser.h"
#include "ReplacingFile.h"
#include "XMLFileSource.h"
#include "app/DisplayDirector.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Attr.h"
#include "dom/CDATASection.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/EntityReference.h"
#include "dom/InvalidXMLException.h"
#include "dom/NamedNodeMap.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "foundation/Error.h"
#include "foundation/InternalException.h"
#include "foundation/qstring.h"
#include "system/ReceivedMessage.h"
#include "system/System.h"
#include "system/WireMessage.h"

#include <string>
#include <sys/stat.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

time_t RealClock()
{
	return time(nullptr);
}

// Shared by all messages and read once per save, so the time in a new file's name and the date in
// the message are the same moment.
time_t (*clockNow)() = RealClock;

// InvalidXMLException points into the bytes that failed: they stay here.
thread_local std::unique_ptr<FileText> lastFailedText;

String Owned(string_slice text)
{
	// The String gets bytes of its own here, which is needed wherever the source is a temporary or
	// belongs to another tree.
	String result(text);
	result.detach();
	return result;
}

String Owned(const std::string& text)
{
	return Owned(string_slice(text.data(), (unsigned int) text.size()));
}

constexpr const char* noSubjectText = "Your message needs a subject before you can save it.";
constexpr const char* sameSubjectText =
	"Your message has the same subject as one you already created, which is currently not supported.  As a "
	"workaround, rename the existing file and save this one again.";

Element* ChildElement(Node* parent, const char* name)
{
	// Only direct children are searched, so an element of the same name deeper down is not found.
	// A null parent gives null, which lets lookups be nested without a check at each step.
	if (!parent)
		return nullptr;
	for (Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == name)
			return static_cast<Element*>(child);
	}
	return nullptr;
}

// The value of the element's first child, trimmed; empty without one.
String FirstChildValue(Element* element)
{
	// A null element is allowed, so the result of ChildElement can be passed straight in; the same
	// holds for TrimmedContents.
	Node* first = element ? element->FirstChild() : nullptr;
	return first ? first->NodeValue().trim() : String();
}

String TrimmedContents(Element* element)
{
	return element ? DOMUtils::NodeContents(element).trim() : String();
}

bool Exists(const std::string& path)
{
	// lstat does not follow a symbolic link, so even a dangling link counts as a taken name.
	struct stat info;
	return lstat(path.c_str(), &info) == 0;
}

// In the outgoing mail or news folder: a message written here.
bool IsOutgoing(const String& path)
{
	std::string file(path.data(), path.length());
	for (const String& folder : {System::OutgoingMailDirectory(), System::OutgoingNewsDirectory()}) {
		std::string prefix(folder.data(), folder.length());
		// The file must lie directly in the folder: with the prefix "/out/mail/", "/out/mail/a"
		// matches but "/out/mail/old/a" does not, as another slash follows. The folder has to end
		// in a slash for this to work, and for the path that Save joins together.
		if (file.compare(0, prefix.size(), prefix) == 0 && file.find('/', prefix.size()) == std::string::npos)
			return true;
	}
	return false;
}

Element* NewElementWithText(const char* name, const String& text)
{
	Element* element = Document::CreateElement(name);
	element->AppendChild(Document::CreateTextNode(Owned(string_slice(text))));
	return element;
}

// The caret at the end of the last leaf block that takes one.
Selection* SelectionAtEnd(DisplayNode* node)
{
	if (node->IsLeafBlock())
		return node->EndSelection();
	// Goes backwards, into the last block first. If that one gives no selection, the earlier
	// blocks are tried, so null means that no leaf block reached here takes a caret.
	for (DisplayNode* child = node->LastChild(); child; child = child->PreviousSibling()) {
		if (child->GetDisplayType() != DisplayType::Block)
			continue;
		if (Selection* selection = SelectionAtEnd(child))
			return selection;
	}
	return nullptr;
}

}  // namespace

void MessageFileSource::SetClock(time_t (*clock)())
{
	// Null puts the real clock back.
	clockNow = clock ? clock : RealClock;
}

MessageFileSource::MessageFileSource(string_slice givenPath, bool asNewMessage)
	: path(Owned(givenPath)), newMessage(asNewMessage)
{
	text = std::make_unique<FileText>(path.c_str());
	if (asNewMessage) {
		try {
			document.reset(XMLParser(text->Text()).Parse());
		}
		catch (const InvalidXMLException&) {
			// The members die when the constructor throws, so the bytes are moved out before the
			// exception leaves.
			lastFailedText = std::move(text);
			throw;
		}
		// The prototype's path serves for loading only. Cleared, it makes the message count as
		// unsaved, so the first save picks a new name instead of writing over the prototype.
		path = String();
		return;
	}
	document = std::make_unique<Document>();
	string_slice readable = text->Text();
	// The decoded text is kept in a member and not in a local, because the tree goes on borrowing
	// from it after the constructor returns. When Decode returns false, the file's bytes are
	// parsed as they are.
	if (ReceivedMessage::Decode(readable, &decoded))
		readable = string_slice(decoded.data(), (unsigned int) decoded.size());
	MessageParser(readable, document.get()).Parse();
	// Reached only after the parse has finished, so an exception before this point leaves the
	// message unmarked.
	System::MarkMailMessageRead(path);
}

// The path stays empty, so the message counts as unsaved.
MessageFileSource::MessageFileSource(Document* tree, bool asNewMessage) : newMessage(asNewMessage), document(tree)
{
}

MessageFileSource::~MessageFileSource()
{
	document.reset();
	text.reset();
}

Element* MessageFileSource::Head() const
{
	return ChildElement(document ? document->DocumentElement() : nullptr, "head");
}

string_slice MessageFileSource::GetWindowTitle()
{
	string_slice whole = path;
	// Looks for the last slash from the end: "/mail/Hello" gives "Hello". The result is a slice of
	// path and holds only as long as path is not changed.
	for (const char* p = whole.end(); p > whole.begin(); --p) {
		if (p[-1] == '/')
			return string_slice(p, whole.end());
	}
	return "Reply";
}

DocumentSource* MessageFileSource::MakeMenuDocSource()
{
	Element* head = Head();
	qstring menuPath(System::AppDirectory());
	menuPath += "Aux-Docs/";
	// A head with newsgroups but no from element gives "outgoing-news-menu".
	menuPath += ChildElement(head, "from") ? "incoming-" : "outgoing-";
	menuPath += ChildElement(head, "newsgroups") ? "news-" : "mail-";
	menuPath += "menu";
	return new XMLFileSource(menuPath, false);
}

void MessageFileSource::AttachedToDirector(DisplayDirector* newDirector)
{
	director = newDirector;
	// A null director is stored but nothing is selected for it; a message that already has a file
	// gets no caret placed here either.
	if (!director || !path.empty())
		return;
	Selection* selection = nullptr;
	Element* title = ChildElement(Head(), "title");
	// Only a title without text takes the caret. Its start is tried first, then whatever selection
	// its display node offers; if both are null, the end of the document is used.
	if (title && DOMUtils::NodeContents(title).trim().empty()) {
		if (DisplayNode* node = director->DisplayNodeFor(title, false)) {
			selection = node->StartSelection();
			if (!selection)
				selection = node->GetSelection();
		}
	}
	if (!selection && director->GetDocDisplayNode())
		selection = SelectionAtEnd(director->GetDocDisplayNode());
	if (selection)
		director->SetSelection(selection);
}

String MessageFileSource::FunctionCall(String function, String args, StyleScriptable* context)
{
	if (function == "actionAllowed") {
		// The call text as it stands: evaluating it would perform it.
		String action = args.trim();
		// Apart from outer blanks the text must match exactly, so a call with arguments is not in
		// the list. The answer is "true" or an empty string.
		for (const char* allowed : {"EmailReply()", "PostReply()", "Send()", "Post()", "Trash()"}) {
			if (action == allowed)
				return "true";
		}
		return String();
	}
	if (function == "Send")
		Send();
	else if (function == "Post")
		Post();
	else if (function == "EmailReply")
		Reply(false);
	else if (function == "PostReply")
		Reply(true);
	else if (function == "Trash")
		Trash();
	else
		return DocumentSource::FunctionCall(function, args, context);
	return String();
}

// Saving

bool MessageFileSource::Save()
{
	// There are two ways from here: a message with a path is rewritten in place if it is an
	// outgoing one, and a message without a path is first given a name that is not taken.
	Element* head = Head();
	if (!head)
		throw InternalException("MessageFileSource::Save: The message has no head.");
	time_t now = clockNow();
	if (!path.empty()) {
		// Written back as text, a received message would lose the headers
		// and the layout the program does not keep: only outgoing ones are.
		if (!IsOutgoing(path)) {
			Error::ShowError(("\u201c" + std::string(GetWindowTitle().begin(), GetWindowTitle().length()) +
			                  "\u201d is a received message, which is not saved. Reply to it to write your own.")
			                     .c_str());
			return false;
		}
		return Write(now, false);
	}

	bool news = ChildElement(head, "newsgroups") != nullptr;
	String subject = DOMUtils::NodeContents(ChildElement(head, "title")).trim();
	if (subject.empty()) {
		Error::ShowError(noSubjectText);
		return false;
	}
	String folder = news ? System::OutgoingNewsDirectory() : System::OutgoingMailDirectory();
	std::string target = std::string(folder.data(), folder.length()) + MessageFileName::Make(subject, now);
	// Refuses a taken name before anything is written. CommitAsNewFile covers a name that is taken
	// between this check and the end of the writing.
	if (Exists(target)) {
		Error::ShowError(sameSubjectText);
		return false;
	}
	// Set before the writing because Write takes its target from path. It is cleared again on a
	// refusal or an exception, or the message would pass as saved.
	path = Owned(target);
	bool written = false;
	try {
		written = Write(now, true);
	}
	catch (...) {
		// Nothing was written: the message stays unsaved.
		path = String();
		throw;
	}
	if (!written) {
		path = String();
		return false;
	}
	System::SetFileMimeType(path, news ? "text/x-news" : "text/x-email");
	return true;
}

void MessageFileSource::StampDate(Element* head, time_t now)
{
	String date = Owned(WireMessage::DateText(now));
	Element* dateElement = ChildElement(head, "date");
	if (!dateElement) {
		dateElement = Document::CreateElement("date");
		head->AppendChild(dateElement);
	}
	Node* first = dateElement->FirstChild();
	// Existing text is overwritten, so repeated saves leave one date and not a growing row of
	// them.
	if (first && first->NodeType() == NodeType::Text)
		static_cast<Text*>(first)->SetData(date);
	else
		dateElement->AppendChild(Document::CreateTextNode(date));
}

bool MessageFileSource::Write(time_t now, bool firstSave)
{
	StampDate(Head(), now);
	ReplacingFile file(std::string(path.data(), path.length()));
	// The writer is a temporary that is destroyed at the end of this statement, so it is done with
	// the stream before either commit.
	MessageFileWriter(file.Stream(), document.get()).Write();
	if (firstSave) {
		// Another save took the name meanwhile: this one is refused.
		if (!file.CommitAsNewFile()) {
			Error::ShowError(sameSubjectText);
			return false;
		}
	}
	else {
		// A later save is meant to take the place of the message's own file, so a taken name is no
		// obstacle here.
		file.Commit();
	}
	return true;
}

// Sending

void MessageFileSource::Send()
{
	// With a director the save goes through it, for unsaved changes as well as for a missing file.
	// Without one there is no dirty state to ask about, so only a message without a file is saved.
	if (director && (director->IsDirty() || path.empty()))
		director->Save();
	else if (!director && path.empty())
		Save();
	// Still no path after the save: there is no file to hand over, and the message is not marked
	// as sent.
	if (path.empty())
		return;
	System::SendMailMessage(path, Head());
	// Set after the call, so an exception from it leaves the message unsent.
	sent = true;
	if (director)
		director->RefreshAll();
}

void MessageFileSource::Post()
{
	// The same steps as in Send; only the transport differs, and it is given the path without the
	// head.
	if (director && (director->IsDirty() || path.empty()))
		director->Save();
	else if (!director && path.empty())
		Save();
	if (path.empty())
		return;
	System::PostNewsMessage(path);
	sent = true;
	if (director)
		director->RefreshAll();
}

void MessageFileSource::Trash()
{
	// Copied before the window is asked to close. No member is used after that request, so the
	// rest works even if closing destroys this object.
	String trashed = Owned(string_slice(path));
	if (director)
		director->RequestClose();
	if (!trashed.empty())
		System::TrashFile(trashed);
}

// Replying

void MessageFileSource::Reply(bool news)
{
	Document* reply = BuildReply(news);
	// The source owns the tree from here on. With no director to open a window for it, deleting
	// the source frees the tree too.
	auto* source = new MessageFileSource(reply, true);
	if (director)
		director->OpenDocumentWindow(source);
	else
		delete source;
}

Document* MessageFileSource::BuildReply(bool news)
{
	// Both may be null. The lookups below then give null or empty text, and the reply is built
	// without the parts they would have supplied.
	Element* oldHead = Head();
	Element* oldRoot = document ? document->DocumentElement() : nullptr;
	auto* reply = new Document();
	Element* message = Document::CreateElement("message");
	reply->AppendChild(message);
	Element* head = Document::CreateElement("head");
	message->AppendChild(head);
	Element* title = Document::CreateElement("title");
	head->AppendChild(title);

	String subject = FirstChildValue(ChildElement(oldHead, "title"));
	if (!subject.empty()) {
		std::string text(subject.data(), subject.length());
		// "Plans" becomes "Re: Plans", while "Re: Plans" stays as it is, so a long exchange does
		// not pile up prefixes.
		if (!subject.startsWith("Re:") && !subject.startsWith("re:"))
			text = "Re: " + text;
		title->AppendChild(Document::CreateTextNode(Owned(text)));
	}

	if (news) {
		Element* groups = Document::CreateElement("newsgroups");
		head->AppendChild(groups);
		if (Element* oldGroups = ChildElement(oldHead, "newsgroups")) {
			if (Node* first = oldGroups->FirstChild())
				groups->AppendChild(Document::CreateTextNode(Owned(string_slice(first->NodeValue()))));
		}
		Element* oldReferences = ChildElement(oldHead, "references");
		Element* oldID = ChildElement(oldHead, "message-id");
		if (oldReferences || oldID) {
			String references = TrimmedContents(oldReferences);
			std::string text(references.data(), references.length());
			// Old references "a b" and the id "c" give "a b c"; without old references the id
			// stands alone, with no blank in front.
			if (!text.empty())
				text += " ";
			String id = TrimmedContents(oldID);
			text.append(id.data(), id.length());
			head->AppendChild(NewElementWithText("references", Owned(text)));
		}
	}
	else {
		String address = TrimmedContents(ChildElement(oldHead, "reply-to"));
		// A reply-to address wins over from; with neither, the reply gets no to element.
		if (address.empty())
			address = TrimmedContents(ChildElement(oldHead, "from"));
		if (!address.empty())
			head->AppendChild(NewElementWithText("to", address));
		// The recipient's mail program threads the reply under the message
		// it answers, and under that message's own ancestors (RFC 5322).
		String id = TrimmedContents(ChildElement(oldHead, "message-id"));
		if (!id.empty()) {
			head->AppendChild(NewElementWithText("in-reply-to", id));
			String ancestors = TrimmedContents(ChildElement(oldHead, "references"));
			// A message that names only its parent still passes it on: parent "p" and id "m" give
			// the references "p m".
			if (ancestors.empty())
				ancestors = TrimmedContents(ChildElement(oldHead, "in-reply-to"));
			std::string references(ancestors.data(), ancestors.length());
			if (!references.empty())
				references += " ";
			references.append(id.data(), id.length());
			head->AppendChild(NewElementWithText("references", Owned(references)));
		}
	}

	// A pattern that is cloned for each quote and deleted at the end, never put into the tree
	// itself. Without a from element it carries no attribution.
	Element* quoteTemplate = Document::CreateElement("blockquote");
	if (Element* from = ChildElement(oldHead, "from")) {
		String writer = FirstChildValue(from);
		std::string attribution(writer.data(), writer.length());
		attribution += " wrote:";
		quoteTemplate->AppendChild(NewElementWithText("attribution", Owned(attribution)));
	}

	Element* body = Document::CreateElement("body");
	message->AppendChild(body);
	// The quote being filled, or null when the next block must start one. For p, p, blockquote, p
	// the reply gets a quote with two paragraphs, the copied blockquote, then a second quote with
	// the last paragraph.
	Element* quote = nullptr;
	for (Node* child = ChildElement(oldRoot, "body") ? ChildElement(oldRoot, "body")->FirstChild() : nullptr; child;
	     child = child->NextSibling()) {
		if (child->NodeType() != NodeType::Element)
			continue;
		String tag = static_cast<Element*>(child)->TagName();
		if (tag == "signature")
			continue;
		Node* copy = CloneNode(child, reply);
		if (!copy)
			continue;
		if (tag == "blockquote") {
			body->AppendChild(copy);
			// Without this, later blocks would join the quote that stands before the copied one,
			// and the order would be lost.
			quote = nullptr;
			continue;
		}
		if (!quote) {
			quote = static_cast<Element*>(CloneNode(quoteTemplate, reply));
			body->AppendChild(quote);
		}
		quote->AppendChild(copy);
	}
	delete quoteTemplate;

	// This empty paragraph is the last block of the reply, where the backward search of
	// SelectionAtEnd begins.
	Element* answer = Document::CreateElement("p");
	answer->AppendChild(Document::CreateTextNode(String()));
	body->AppendChild(answer);
	return reply;
}

Node* MessageFileSource::CloneNode(Node* node, Document* target)
{
	switch (node->NodeType()) {
		case NodeType::Element: {
			auto* element = static_cast<Element*>(node);
			// Names and values are copied through Owned, since the old message and the bytes its
			// tree borrows may be gone while the reply is still open.
			Element* copy = Document::CreateElement(Owned(string_slice(element->TagName())));
			if (NamedNodeMap* attributes = element->Attributes()) {
				for (unsigned long i = 0; i < attributes->Length(); ++i) {
					Node* attributeCopy = CloneNode(attributes->Item(i), target);
					if (!attributeCopy) {
						delete copy;
						throw InternalException("MessageFileSource::CloneNode: Failed to clone attribute.");
					}
					if (attributeCopy->NodeType() != NodeType::Attr) {
						delete attributeCopy;
						delete copy;
						throw InternalException(
							"MessageFileSource::CloneNode: Clone of attribute is not an attribute!");
					}
					// By the DOM's rule SetAttributeNode hands back the attribute it replaced, or
					// null, and deleting null does nothing.
					delete copy->SetAttributeNode(static_cast<Attr*>(attributeCopy));
				}
			}
			for (Node* child = element->FirstChild(); child; child = child->NextSibling()) {
				if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == "signature")
					continue;
				// A child that gives null is left out, and its siblings are still copied.
				if (Node* childCopy = CloneNode(child, target))
					copy->AppendChild(childCopy);
			}
			return copy;
		}
		case NodeType::Attr: {
			Attr* copy = Document::CreateAttribute(Owned(string_slice(node->NodeName())));
			// An attribute's value is held in child nodes, so they are copied one by one and an
			// entity reference among them stays one.
			for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
				if (Node* childCopy = CloneNode(child, target))
					copy->AppendChild(childCopy);
			}
			return copy;
		}
		case NodeType::Text:
			return Document::CreateTextNode(Owned(string_slice(node->NodeValue())));
		case NodeType::CDATASection:
			return Document::CreateCDATASection(Owned(string_slice(node->NodeValue())));
		case NodeType::EntityReference:
			return Document::CreateEntityReference(Owned(string_slice(node->NodeName())));
		default:
			return nullptr;
	}
}
