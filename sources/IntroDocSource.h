#pragma once

#include "DocumentSource.h"
#include "FileText.h"

#include <memory>
#include <string>
#include <vector>

// The document of the intro window: "Aux-Docs/intro-window" with a section
// about the program put in front of its contents. It is never saved.
class IntroDocSource : public DocumentSource {
public:
	// Raises OSException when the file cannot be read and lets
	// InvalidXMLException through; its text stays readable until the next
	// failed load on the same thread.
	// The recent files (absolute paths, newest first) are listed as the
	// entries "recent-1", "recent-2", ... (at most mostRecent), each shown
	// by its name and folder; the command of each is the stylesheet's and
	// opens the file of that number the caller keeps.
	static constexpr size_t mostRecent = 5;
	explicit IntroDocSource(const std::vector<std::string>& recentFiles = {});
	~IntroDocSource() override;

	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return "Create New Document"; }
	bool Save() override { return true; }

private:
	void AddAboutSection();
	void AddRecentFiles(const std::vector<std::string>& files);

	// Declared before the document, so the tree dies before the bytes it borrows.
	std::unique_ptr<FileText> text;
	std::unique_ptr<Document> document;
};
