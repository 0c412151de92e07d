#include "TagSelection.h"

#include "app/DisplayDirector.h"
#include "app/Keys.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// The tag editor does not exist yet, so none is ever shown: every operation
// below that works on it finds none and leaves things as they are. When it
// comes, ShowTag makes it (for a window's director only), the destructor
// destroys it, and AcceptKey gives it the keys that edit the name.

TagSelection::~TagSelection() = default;

void TagSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	if (!TagIsSelected()) {
		if (key == "\t")
			SelectTag(director);
		return;
	}
	// With the editor selected, Return or Tab confirm the typed name
	// (TagNameChanged when it differs, TagEditDone otherwise, RestoreTag
	// first when empty) and every other key edits it.
}

bool TagSelection::HandleSpecialKey(string_slice key, DisplayDirector* director)
{
	if (key != Keys::EscKey || !TagIsSelected())
		return false;
	DisplayDirector::RefreshCycle cycle(director);
	RestoreTag(director);
	TagEditDone(director);
	return true;
}

void TagSelection::TagEditDone(DisplayDirector* director)
{
	DeselectTag(director);
}

void TagSelection::ShowTag(DisplayDirector* director)
{
	if (tagEditor)
		return;
	// Where the tag editor is made, with TagName, and Bounds refreshed.
}

void TagSelection::HideTag(DisplayDirector* director)
{
	if (!tagEditor)
		return;
	// Where the editor is destroyed and the bounds it had refreshed.
}

void TagSelection::SelectTag(DisplayDirector* director)
{
	ShowTag(director);
	if (!tagEditor)
		return;
	// Where the editor is selected.
	director->RefreshDocRect(Bounds());
}

void TagSelection::DeselectTag(DisplayDirector* director)
{
	if (!tagEditor)
		return;
	// Where the editor is deselected.
	director->RefreshDocRect(Bounds());
}

void TagSelection::RestoreTag(DisplayDirector* director)
{
	if (!tagEditor)
		return;
	// Where the editor's own selection is cleared and it is given TagName
	// again, inside one refresh cycle.
}

bool TagSelection::TagIsSelected()
{
	// An editor that exists is asked whether it is selected.
	return tagEditor != nullptr;
}
