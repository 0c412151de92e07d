#pragma once

#include "sources/DocumentSource.h"

#include <memory>

// A copy of a window's document for the printer to lay out at the paper's
// width, leaving the window's own tree as it is shown. The copy borrows
// the original's texts: it lasts only while the window waits for the
// printing, the original untouched meanwhile.
class PrintedCopySource : public DocumentSource {
public:
	PrintedCopySource(Document* original, string_slice title);
	~PrintedCopySource() override;

	Document* GetDocument() override { return copy.get(); }
	string_slice GetWindowTitle() override { return title; }
	// A copy is never written.
	bool Save() override { return false; }

private:
	std::unique_ptr<Document> copy;
	string_slice title;
};
