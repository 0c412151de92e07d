/*
 * Checks an edited document against what it should look like when built or read afresh.
 * EditorFault goes from the DOM links to the shown texts, the display tree and last a round trip
 * through the writer and parser, and answers with the first fault it meets. An empty string means
 * that none was found.
 */
#include "EditorChecks.h"

#include "FuzzTreeCompare.h"
#include "app/WindowDirector.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/InvalidXMLException.h"
#include "dom/XMLFileWriter.h"
#include "dom/XMLParser.h"
#include "sources/DocumentSource.h"
#include "tests/carets/TreeChecks.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

std::string WrittenDocument(Document* document)
{
	char* buffer = nullptr;
	size_t length = 0;
	FILE* stream = open_memstream(&buffer, &length);
	XMLFileWriter(document, stream).Write();
	// The stream's buffer and length are only sure to be up to date after a flush or close, so
	// close before reading them. The buffer is then ours to free.
	fclose(stream);
	std::string text(buffer, length);
	free(buffer);
	return text;
}

std::string EditorFault(WindowDirector* director)
{
	using namespace TreeChecks;
	Document* document = director->GetDocSource()->GetDocument();
	std::string broken = BrokenLinks(document);
	if (!broken.empty())
		return "broken links: " + broken;
	std::string unshown = UnshownTexts(document, director);
	if (!unshown.empty())
		return "texts not shown: " + unshown;
	DocumentDisplayNode* tree = director->GetDocDisplayNode();
	if (!tree)
		return "no display tree";
	// A dump lays out what still waits: the tree is compared once the
	// layout is done.
	if (!director->LayoutPending() && !ShowsBlankLooseText(tree)) {
		std::string difference =
			FirstDifference(DisplayTreeDump::Dump(tree, true),
		                    FreshDump(document, director->GetStylesheet(), director->DisplayWidth()));
		if (!difference.empty())
			return "display tree differs from a fresh one:\n" + difference;
	}
	std::string written = WrittenDocument(document);
	std::unique_ptr<Document> reread;
	try {
		reread.reset(XMLParser(string_slice(written.data(), (unsigned int) written.size())).Parse());
	}
	catch (const InvalidXMLException& error) {
		// The parser read straight from written, so the distance from its first byte to the
		// error's location is the byte offset.
		return "written document refused at byte " + std::to_string(error.Location() - written.data()) + ":\n" +
		       written;
	}
	if (!SameTree(document, reread.get()))
		return "written document reads back into another tree:\n" + written;
	return std::string();
}
