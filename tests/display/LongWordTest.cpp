#include "DisplayFixture.h"
#include "app/Bitmap.h"
#include "app/Font.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "display/Word.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "platform/ShapedTextCache.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A word of 200,000 letters in a real face: about 3.2 million pixels of
// "W", more than Pango's units hold in one layout.
class LongWordTest : public DisplayTest {
protected:
	static constexpr int letters = 200000;
	static constexpr const char* styles = "<element name='p' display='block' font-family='DejaVu Serif'/>";

	void ShowWord(char letter)
	{
		Show("<doc><p>Before " + std::string(letters, letter) + " after</p></doc>", styles);
		Node* p = Doc()->DocumentElement()->FirstChild();
		text = static_cast<Text*>(p->FirstChild());
		display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
		ASSERT_NE(display, nullptr);
	}
	Glyph* GlyphAt(unsigned long offset) { return display->GlyphAtOffset(offset); }
	static size_t Shaped() { return ShapedTextCache::ForThread().ShapedBytes(); }

	Text* text = nullptr;
	TextDisplayNode* display = nullptr;
};

TEST_F(LongWordTest, TheWordAfterItGoesOnTheNextLine)
{
	ShowWord('W');
	Glyph* word = GlyphAt(7);
	Glyph* after = GlyphAt(7 + letters + 1);
	ASSERT_NE(word, nullptr);
	ASSERT_NE(after, nullptr);
	EXPECT_GT(word->Width(display->CurFont()), letters * 10);
	EXPECT_EQ(after->GetLine(), word->GetLine() + 1);
	EXPECT_EQ(after->GetX(), 0);
}

TEST_F(LongWordTest, ItsStartIsDrawnAndTypingInItShapesLittle)
{
	ShowWord('m');
	Glyph* word = GlyphAt(7);
	ASSERT_NE(word, nullptr);
	int lineTop = RenderDirector::pageVMargin + word->GetY();
	int lineHeight = display->CurFont()->LineHeight();
	auto inkedAtStart = [&](Bitmap& bitmap) {
		int inked = 0;
		for (int y = lineTop; y < lineTop + lineHeight; ++y)
			for (int x = RenderDirector::pageHMargin; x < RenderDirector::pageHMargin + 100; ++x)
				inked += bitmap.NativeBitmap()->PixelAt(x, y).red < 128;
		return inked;
	};
	EXPECT_GT(inkedAtStart(*director->Render(0, 100)), 100);
	// A letter typed in the middle of the word: the paragraph is laid out
	// and drawn again, shaping only the pieces near the change and those
	// in view, not the whole word.
	size_t before = Shaped();
	text->InsertData(7 + letters / 2, "x");
	EXPECT_GT(inkedAtStart(*director->Render(0, 100)), 100);
	EXPECT_LT(Shaped() - before, 10000u);
	// A click far into the word finds its character piece by piece.
	before = Shaped();
	Font* font = display->CurFont();
	auto* typed = dynamic_cast<Word*>(GlyphAt(7));
	ASSERT_NE(typed, nullptr);
	EXPECT_EQ(font->CharIndexAtX(font->WidthOf("mm") + 1, typed->GetDisplayWord()), 2u);
	EXPECT_LE(Shaped() - before, (size_t) 2 * letters);
}

}  // namespace
