#pragma once

#include "style/StyleScriptable.h"

#include <functional>
#include <string>

class DisplayDirector;
class TextEncoding;
class Document;

// The owner of one open document: it loads it, keeps the tree and the bytes
// the tree borrows, names the window, saves, and picks the window's menu.
class DocumentSource : public StyleScriptable {
public:
	virtual Document* GetDocument() = 0;
	virtual string_slice GetWindowTitle() = 0;
	// The caller owns the new source: the window's pop-up menu document.
	virtual DocumentSource* MakeMenuDocSource();
	virtual void AttachedToDirector(DisplayDirector* director);
	// True when the document was written. A save may be refused (a new
	// document without a title, a read-only file) or called off by the
	// user, and then the document stays unsaved.
	virtual bool Save() = 0;
	// Opened as new and not written yet: it has no file of its own.
	virtual bool IsNewDocument();
	// Shown from a file this program may not write: saving it in place is
	// refused. The window's status label says so.
	virtual bool IsReadOnly();
	// The file the document was read from or last saved to, empty for one
	// that has none: relative links start from its folder.
	virtual String DocumentPath();
	virtual bool CanCloseOnSpacebar();
	// The document as XML, as a save would write it (in the file's own
	// encoding where it has one): what a recovery copy holds. On the
	// window's thread, which a large document would hold up: stop is asked
	// every few hundred pieces, and true (a key is waiting) gives up at
	// once, returning false.
	virtual bool RecoveryXML(std::string* xml, const std::function<bool()>& stop = nullptr);
	// Writes the document to the file at path, replacing what is there,
	// and from then on the document is that file's. Raises OSException
	// when writing fails, leaving the file as it was; false when this
	// kind of document can't be saved under another name.
	virtual bool SaveAs(const std::string& path);
	// The name a file chooser offers for saving it under another name.
	virtual std::string SuggestedFileName();

	// "actionAllowed" is answered by the sources that have actions of
	// their own; any other allows none (the plain call text would count as
	// allowed).
	String FunctionCall(String function, String args, StyleScriptable* context) override;
	// A message composed here rather than received, and whether it has been
	// sent: the window's status label shows which. Only message sources
	// answer true.
	virtual bool IsNewMessage();
	virtual bool IsSent();

protected:
	// The document as XML into xml (see RecoveryXML); expectedSize, the
	// size of the file it was read from, saves growing the bytes.
	static bool XMLOf(Document* document, const TextEncoding& encoding, std::string* xml,
	                  const std::function<bool()>& stop, size_t expectedSize = 0);
};
