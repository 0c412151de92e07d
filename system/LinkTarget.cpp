#include "LinkTarget.h"

#include <cctype>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

std::string Trimmed(const std::string& text)
{
	size_t start = 0, end = text.size();
	while (start < end && isspace((unsigned char) text[start]))
		++start;
	while (end > start && isspace((unsigned char) text[end - 1]))
		--end;
	return text.substr(start, end - start);
}

int HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// "%41" becomes "A"; a "%" not followed by two hex digits stays as it is,
// as browsers leave it.
std::string Unescaped(const std::string& text)
{
	std::string result;
	for (size_t i = 0; i < text.size(); ++i) {
		if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
			result += (char) (HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
			i += 2;
		}
		else
			result += text[i];
	}
	return result;
}

// A scheme is a letter, then letters, digits, "+", "-" or ".", then ":".
bool HasScheme(const std::string& link)
{
	if (link.empty() || !isalpha((unsigned char) link[0]))
		return false;
	for (char c : link) {
		if (c == ':')
			return true;
		if (!isalnum((unsigned char) c) && c != '+' && c != '-' && c != '.')
			return false;
	}
	return false;
}

std::vector<std::string> Split(const std::string& path)
{
	std::vector<std::string> names;
	size_t start = 0;
	for (;;) {
		size_t slash = path.find('/', start);
		names.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
		if (slash == std::string::npos)
			return names;
		start = slash + 1;
	}
}

}  // namespace

LinkTarget LinkTarget::Resolve(const std::string& linkText, const std::string& documentPath)
{
	LinkTarget target;
	std::string link = Trimmed(linkText);
	if (link.compare(0, 4, "URL:") == 0)
		link = Trimmed(link.substr(4));

	if (HasScheme(link)) {
		target.kind = OutsideURL;
		target.url = link;
		return target;
	}
	// "//host/path" keeps the document's scheme: a file on another host,
	// which only the desktop could reach and is refused like any "file:".
	if (link.compare(0, 2, "//") == 0) {
		target.kind = OutsideURL;
		target.url = "file:" + link;
		return target;
	}

	std::string reference = link;
	if (size_t hash = reference.find('#'); hash != std::string::npos) {
		target.hasFragment = true;
		target.fragment = Unescaped(reference.substr(hash + 1));
		reference.erase(hash);
	}
	// A file has no query; what follows "?" is for a server.
	if (size_t question = reference.find('?'); question != std::string::npos)
		reference.erase(question);
	// Nothing before "#" (or "?"): a place in this very document.
	if (reference.empty()) {
		target.kind = Fragment;
		return target;
	}

	bool absolute = !reference.empty() && reference[0] == '/';
	if (!absolute && documentPath.empty()) {
		target.kind = NoLocation;
		return target;
	}
	std::vector<std::string> names;
	if (!absolute) {
		// The document's folder: every name of its path but the last.
		names = Split(documentPath);
		names.pop_back();
	}
	for (const std::string& written : Split(reference)) {
		std::string name = Unescaped(written);
		// An escaped "/" would reach into another folder than the link
		// says, and a NUL would cut the path short.
		if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos) {
			target.kind = Malformed;
			return target;
		}
		if (name == "..") {
			if (!names.empty())
				names.pop_back();
		}
		else if (!name.empty() && name != ".")
			names.push_back(name);
	}
	std::string path;
	for (const std::string& name : names) {
		if (!name.empty())
			path += "/" + name;
	}
	target.kind = LocalFile;
	target.path = path.empty() ? "/" : path;
	return target;
}

std::string LinkTarget::FileURI(const std::string& path)
{
	static const char hex[] = "0123456789ABCDEF";
	std::string uri = "file://";
	for (char c : path) {
		unsigned char byte = (unsigned char) c;
		if (isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
			uri += c;
		else {
			uri += '%';
			uri += hex[byte >> 4];
			uri += hex[byte & 15];
		}
	}
	return uri;
}

std::string LinkTarget::FileName(const std::string& path)
{
	size_t slash = path.find_last_of('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}
