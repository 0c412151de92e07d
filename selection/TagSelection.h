#pragma once

#include "Selection.h"

class DisplayNode;
class Element;
class TagEditor;

// A selection that can show a tag name beside itself and let the user type
// a new one there: Tab opens the tag editor, Return or Tab confirms the
// typed name, Escape drops it. The editor is shown only on a window's
// page.
class TagSelection : public Selection {
public:
	~TagSelection() override;

	// Tag entry; carets pass on only the keys meant for it.
	void AcceptKey(string_slice key, DisplayDirector* director) override;
	// Escape while the tag is being edited drops the typed name.
	bool HandleSpecialKey(string_slice key, DisplayDirector* director) override;

	// The name to show.
	virtual String TagName() = 0;
	// Where the tag editor is to stand.
	virtual Rectangle TagSpecRect() = 0;
	// The user confirmed a name different from TagName.
	virtual void TagNameChanged(String newName, DisplayDirector* director) = 0;
	// Tag editing ended without a change.
	virtual void TagEditDone(DisplayDirector* director);

	void ShowTag(DisplayDirector* director);
	void HideTag(DisplayDirector* director);
	void SelectTag(DisplayDirector* director);
	void DeselectTag(DisplayDirector* director);
	// Puts this selection's own name back into the editor.
	void RestoreTag(DisplayDirector* director);
	bool TagIsSelected();
	bool HasTagEditor() const { return tagEditor != nullptr; }
	// Null while no tag is shown.
	TagEditor* GetTagEditor() const { return tagEditor; }

protected:
	// ShowTag from inside Draw: the frame being drawn shows the new label,
	// and a refresh asked for now would draw the window again from within
	// its own drawing.
	void ShowTagWhileDrawing(DisplayDirector* director);
	// The rectangle grown by the shown label, for Bounds.
	Rectangle WithTagBounds(Rectangle bounds);
	// The label's box (an invalid rectangle while none is shown).
	Rectangle TagBounds();
	// Draws the shown label, when there is one, over the page.
	void DrawTag(View* view);

	// What the selections that stand for one whole element share.
	// The label closes; a name that is new renames the element.
	void RenameElement(Element* element, String newName, DisplayDirector* director);
	// The text becomes the element's only content.
	static void ReplaceElementContents(Element* element, String text, DisplayDirector* director);
	// The pasted elements go into the element where they fit (replacing
	// its content when asked), else their text is pasted.
	void PasteXMLInto(Element* element, bool replacing, const PastedXML& xml, DisplayDirector* director);
	// The whole element as XML, and as the page shows it.
	static String ElementXML(Element* element);
	static String ElementShownText(Element* element, DisplayDirector* director);
	// Left and Right arrows: the caret at the node's start or end.
	static void SelectEdge(DisplayNode* node, bool atStart, DisplayDirector* director);

	// Owned; null while no tag is shown.
	TagEditor* tagEditor = nullptr;

private:
	// Return or Tab with the editor selected: the typed name takes effect,
	// or is refused when it could not be an element's name.
	void ConfirmTag(DisplayDirector* director);
	bool MakeTagEditor(DisplayDirector* director);
};
