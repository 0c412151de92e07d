#pragma once

#include "foundation/String.h"

#include <string>

class DisplayDirector;
class Element;
class Selection;

// What a click on a link does. A place in the same document ("#name", an
// element's "id", or an "a" element's "name") gets the caret, at the start
// of its text, scrolled to the top of the view. A relative link starts from
// the document's own folder: an XML or XHTML file opens in a window of its
// own (the director's OpenLinkedDocument), any other file or folder goes to
// the desktop as a file URI, and a program is never started. Links with a
// scheme of their own go to System::OpenURL, which hands on only web, FTP,
// mail and news links. Every link that leads nowhere says why in an alert.
class LinkFollower {
public:
	static void Follow(DisplayDirector* director, String link);
	// Puts the caret at the named place of the director's document; an
	// alert names a place that is not there. The empty name is the
	// document's start. Answers whether the place was found.
	static bool GoToFragment(DisplayDirector* director, const std::string& name);
	// The element an "#name" link leads to: the first with that "id" (or
	// "xml:id"), else the first "a" with that "name"; null when none is.
	static Element* FindTarget(Element* root, const std::string& name);

private:
	static void FollowLocalFile(DisplayDirector* director, const std::string& path, const std::string& fragment,
	                            bool hasFragment);
	// The caret before the first shown character at or after the element.
	static Selection* CaretAtStartOf(DisplayDirector* director, Element* element);
};
