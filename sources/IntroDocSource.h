#pragma once

#include "DocumentSource.h"
#include "FileText.h"

#include <memory>

// The document of the intro window: "Aux-Docs/intro-window" with a section
// about the program put in front of its contents. It is never saved.
class IntroDocSource : public DocumentSource {
public:
	// Raises OSException when the file cannot be read and lets
	// InvalidXMLException through; its text stays readable until the next
	// failed load on the same thread.
	IntroDocSource();
	~IntroDocSource() override;

	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return "Create New Document"; }
	bool Save() override { return true; }

private:
	void AddAboutSection();

	// Declared before the document, so the tree dies before the bytes it borrows.
	std::unique_ptr<FileText> text;
	std::unique_ptr<Document> document;
};
