#pragma once

#include "DocumentSource.h"

#include <memory>

class Text;

// The one-line document of the find field (and of the replace field): a
// "find-field" root holding one text, what the user typed. It lives only
// in memory and is never saved.
class FindDocumentSource : public DocumentSource {
public:
	FindDocumentSource();
	~FindDocumentSource() override;

	Document* GetDocument() override;
	string_slice GetWindowTitle() override;
	// A field has no file: nothing is written.
	bool Save() override;

	Text* GetText() const { return text; }

private:
	std::unique_ptr<Document> document;
	Text* text;
};
