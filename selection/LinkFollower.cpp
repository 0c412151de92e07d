#include "LinkFollower.h"

#include "app/DisplayDirector.h"
#include "display/TextDisplayNode.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/Error.h"
#include "selection/Selection.h"
#include "sources/DocumentSource.h"
#include "system/LinkTarget.h"
#include "system/System.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

std::string Str(const String& text)
{
	return std::string(text.data(), text.length());
}

// A String that owns its bytes, so that it outlives the std::string.
String Owned(const std::string& text)
{
	String result(string_slice(text.data(), (unsigned int) text.size()));
	result.detach();
	return result;
}

void Alert(const std::string& text)
{
	Error::ShowError(string_slice(text.data(), (unsigned int) text.size()));
}

std::string Quoted(const std::string& name)
{
	return "\u201c" + name + "\u201d";
}

// The same file by another spelling (a link through "..", or a link to
// the folder's symbolic link) is still the same file.
std::string RealPath(const std::string& path)
{
	char resolved[PATH_MAX];
	return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool IsBlank(const String& text)
{
	for (char c : std::string_view(text.data(), text.length())) {
		if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
			return false;
	}
	return true;
}

}  // namespace

void LinkFollower::Follow(DisplayDirector* director, String link)
{
	std::string documentPath = Str(director->GetDocSource()->DocumentPath());
	if (!documentPath.empty() && documentPath[0] != '/')
		documentPath = std::filesystem::absolute(documentPath).lexically_normal().string();
	LinkTarget target = LinkTarget::Resolve(Str(link), documentPath);
	switch (target.kind) {
		case LinkTarget::OutsideURL:
			System::OpenURL(Owned(target.url));
			return;
		case LinkTarget::Fragment:
			GoToFragment(director, target.fragment);
			return;
		case LinkTarget::NoLocation:
			Alert("This link can't be followed: the document has never been saved, so it has no folder to look "
			      "for the file in.\n\n" +
			      Str(link.trim()));
			return;
		case LinkTarget::Malformed:
			Alert("This link can't be followed: it doesn't name a file.\n\n" + Str(link.trim()));
			return;
		case LinkTarget::LocalFile:
			FollowLocalFile(director, target.path, target.fragment, target.hasFragment);
			return;
	}
}

void LinkFollower::FollowLocalFile(DisplayDirector* director, const std::string& path, const std::string& fragment,
                                   bool hasFragment)
{
	std::string name = Quoted(LinkTarget::FileName(path));
	struct stat info;
	if (stat(path.c_str(), &info) != 0) {
		if (errno == ENOENT || errno == ENOTDIR)
			Alert(name + " can't be found.\n\n" + path);
		else
			Alert(name + " can't be opened: " + strerror(errno) + ".\n\n" + path);
		return;
	}
	std::string documentPath = Str(director->GetDocSource()->DocumentPath());
	if (!documentPath.empty() && RealPath(path) == RealPath(documentPath)) {
		if (hasFragment)
			GoToFragment(director, fragment);
		return;
	}
	if (S_ISDIR(info.st_mode)) {
		System::OpenLocalFile(path);
		return;
	}
	// Pipes and devices could hang or harm whatever reads them.
	if (!S_ISREG(info.st_mode)) {
		Alert(name + " can't be opened: it is not a file.\n\n" + path);
		return;
	}
	// The desktop's handler for a program may well run it: a document must
	// not start programs.
	if (System::IsProgramFile(path)) {
		Alert(name + " is a program: a link in a document can't start it.\n\n" + path);
		return;
	}
	String type = System::GetFileMimeType(string_slice(path.c_str()));
	if (type == "text/xml" || type == "text/xhtml")
		director->OpenLinkedDocument(RealPath(path), fragment, hasFragment);
	else
		System::OpenLocalFile(path);
}

Element* LinkFollower::FindTarget(Element* root, const std::string& name)
{
	// Every element without an id would match no name.
	if (!root || name.empty())
		return nullptr;
	String wanted(string_slice(name.data(), (unsigned int) name.size()));
	Element* named = nullptr;
	for (Node* node = root; node; node = DOMUtils::NextInTree(node, root)) {
		if (node->NodeType() != NodeType::Element)
			continue;
		auto* element = static_cast<Element*>(node);
		if (element->GetAttribute("id") == wanted || element->GetAttribute("xml:id") == wanted)
			return element;
		if (!named && element->TagName() == "a" && element->GetAttribute("name") == wanted)
			named = element;
	}
	return named;
}

Selection* LinkFollower::CaretAtStartOf(DisplayDirector* director, Element* element)
{
	// An anchor may be empty (<a name="x"/>): its place is the text after it.
	for (Node* node = element; node; node = DOMUtils::NextInTree(node, nullptr)) {
		if (node->NodeType() != NodeType::Text)
			continue;
		auto* text = static_cast<Text*>(node);
		String data = text->Data();
		if (IsBlank(data))
			continue;
		auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
		// Hidden text (a title in the head) has no glyphs to stand on.
		if (!display || display->GetDisplayDirector() != director || display->Glyphs().empty())
			continue;
		unsigned int offset = 0;
		while (offset < data.length() && IsBlank(string_slice(data.data() + offset, 1)))
			++offset;
		return display->GetSelectionAtOffset((int) offset);
	}
	return nullptr;
}

bool LinkFollower::GoToFragment(DisplayDirector* director, const std::string& name)
{
	Element* root = director->GetDocSource()->GetDocument()->DocumentElement();
	Element* target = name.empty() ? root : FindTarget(root, name);
	if (!target) {
		string_slice title = director->GetDocSource()->GetWindowTitle();
		Alert(Quoted("#" + name) + " can't be found in " + Quoted(std::string(title.begin(), title.length())) + ".");
		return false;
	}
	DisplayDirector::RefreshCycle cycle(director);
	Selection* caret = CaretAtStartOf(director, target);
	if (!caret)
		return true;
	director->SetSelection(caret);
	// The place far down a document opened a moment ago stands where the
	// blocks above it put it once they are laid out.
	director->LayOutThrough(caret, 0);
	director->ScrollNearTop(caret->Bounds());
	return true;
}
