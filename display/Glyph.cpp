#include "Glyph.h"

#include "GlyphDrawContext.h"
#include "app/Font.h"
#include "app/View.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

bool Glyph::ShouldDraw(GlyphDrawContext* context) const
{
	int top = context->y + y;
	return context->top <= top && top + context->font->LineHeight() <= context->bottom;
}

void Glyph::DrawText(GlyphDrawContext* context, string_slice text) const
{
	if (!ShouldDraw(context))
		return;
	context->view->MovePenTo(context->x + x, context->y + y + context->font->Ascent());
	context->view->DrawString(text);
}
