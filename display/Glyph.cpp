#include "Glyph.h"

#include "GlyphDrawContext.h"
#include "app/Font.h"
#include "app/View.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

bool Glyph::ShouldDraw(GlyphDrawContext* context) const
{
	// A line cut by an edge of the span is drawn too: the view's clipping
	// cuts it there, and it does not vanish while it scrolls past the edge.
	int top = context->y + y;
	return top <= context->bottom && top + context->font->LineHeight() > context->top;
}

void Glyph::DrawText(GlyphDrawContext* context, string_slice text) const
{
	// A long line runs far out of the view to the right: its glyphs there
	// are neither measured nor drawn (a line height's room for a slanted
	// face leaning back into view).
	if (!ShouldDraw(context) || context->x + x - context->font->LineHeight() > context->right)
		return;
	context->view->MovePenTo(context->x + x, context->y + y + context->font->Ascent());
	context->view->DrawString(text);
}
