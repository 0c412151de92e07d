/*
 * Reports the tag label of a selection as text such as: tag label "p" 100,182,150,200 editing. The
 * result is empty when the selection is null, of another kind or without an editor.
 */
#include "TagLabelDump.h"

#include "TagEditor.h"
#include "TagSelection.h"

#include <cstdio>

[[maybe_unused]] static constexpr bool useAssertions = true;

std::string TagLabelDump::Describe(Selection* selection)
{
	auto* tagSelection = dynamic_cast<TagSelection*>(selection);
	TagEditor* editor = tagSelection ? tagSelection->GetTagEditor() : nullptr;
	if (!editor)
		return std::string();
	String name = editor->TagName();
	Rectangle bounds = editor->Bounds();
	char geometry[120];
	snprintf(geometry, sizeof geometry, " %g,%g,%g,%g %s\n", bounds.left, bounds.top, bounds.right, bounds.bottom,
	         editor->IsSelected() ? "editing" : "shown");
	return "tag label \"" + std::string(name.data(), name.length()) + "\"" + geometry;
}
