#pragma once

#include "DocumentSource.h"

#include <memory>

class Text;

// The one-line document of a tag label: a "tag-name" root holding one text,
// the name. It lives only in memory and is never saved.
class TagDocumentSource : public DocumentSource {
public:
	explicit TagDocumentSource(String tagName);
	~TagDocumentSource() override;

	Document* GetDocument() override;
	string_slice GetWindowTitle() override;
	// A label has no file: nothing is written.
	bool Save() override;

	String TagName() const;
	void SetTagName(String name);

	static void InitStatics();

private:
	std::unique_ptr<Document> document;
	Text* text;
};
