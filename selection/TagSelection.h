#pragma once

#include "Selection.h"

class TagEditor;

// A selection that can show a tag name beside itself and let the user type
// a new one there: Tab opens the tag editor, Return or Tab confirms the
// typed name, Escape drops it.
//
// The tag editor itself is not built yet: ShowTag shows nothing, so no
// editor ever exists and tag entry stops at SelectTag. The hooks below are
// where it plugs in.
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

protected:
	// Owned; null while no tag is shown (always, until the editor exists).
	TagEditor* tagEditor = nullptr;
};
