#pragma once

#include <string>

// Where a link in a document leads, worked out from the link's text and the
// document's own file as a browser resolves a relative address: a place in
// the same document, a local file, or an address for the desktop. The text
// only ever becomes a path (dot segments and percent-escapes resolved, the
// query dropped); nothing in it is run or interpreted otherwise.
class LinkTarget {
public:
	enum Kind {
		// "#name": a place in this document (an empty name is its start).
		Fragment,
		// A file of this computer, by its absolute path, and the place in it.
		LocalFile,
		// An address with a scheme of its own, for the desktop to judge.
		OutsideURL,
		// A relative link in a document that has no file yet.
		NoLocation,
		// A path that cannot name a file (an escaped "/" or NUL in a name).
		Malformed,
	};

	// The document's path is empty for a document never saved.
	static LinkTarget Resolve(const std::string& link, const std::string& documentPath);
	// The file's path as a "file://" URI, every byte outside the unreserved
	// characters and "/" percent-escaped.
	static std::string FileURI(const std::string& path);
	// The path's last name ("b.html" of "/a/b.html").
	static std::string FileName(const std::string& path);

	Kind kind = Malformed;
	// LocalFile: absolute, without "." or ".." names.
	std::string path;
	// Fragment and LocalFile: the name after "#", unescaped; may be empty.
	std::string fragment;
	// OutsideURL: the link as written, without a leading "URL:".
	std::string url;
	// Whether the link named a place ("#..."), even an empty one.
	bool hasFragment = false;
};
