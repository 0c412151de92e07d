/*
 * Checks the cache of shaped words by itself, then the drawing that relies on it. Looking up a
 * face and text adds an entry when there is none, so the measured flag, false in a new entry,
 * tells whether an old one survived. The drawing test renders the same words repeatedly, on one
 * thread and on several at once, and requires identical pixels each time.
 */
#include "HeadlessFixture.h"
#include "app/Bitmap.h"
#include "app/Font.h"
#include "platform/ShapedTextCache.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ShapedTextCache, EntriesAreKeptPerFaceAndText)
{
	ShapedTextCache cache;
	uint64_t faceA = 1, faceB = 2;
	ShapedTextCache::Entry& word = cache.Find(faceA, "word");
	word.measured = true;
	word.width = 12.5f;
	cache.Find(faceB, "word");
	cache.Find(faceA, "words");
	EXPECT_FALSE(cache.Find(faceB, "word").measured);
	EXPECT_FALSE(cache.Find(faceA, "words").measured);
	// A prefix of a cached word is a text of its own. This lookup adds the fourth entry, after
	// faceA "word", faceB "word" and faceA "words"; the repeated lookups add none.
	EXPECT_FALSE(cache.Find(faceA, "wor").measured);
	ShapedTextCache::Entry& again = cache.Find(faceA, "word");
	EXPECT_TRUE(again.measured);
	EXPECT_EQ(again.width, 12.5f);
	EXPECT_EQ(cache.Size(), 4u);
}

TEST(ShapedTextCache, TheLeastRecentlyUsedGoWhenFull)
{
	ShapedTextCache cache;
	uint64_t face = 7;
	for (size_t i = 0; i < ShapedTextCache::capacity; ++i)
		cache.Find(face, std::to_string(i).c_str()).measured = true;
	// The oldest is used again, so the second oldest goes first.
	cache.Find(face, "0");
	// One more than the capacity, so an entry has to go. Without the lookup above it would be "0".
	cache.Find(face, "new");
	EXPECT_EQ(cache.Size(), ShapedTextCache::capacity);
	EXPECT_TRUE(cache.Find(face, "0").measured);
	EXPECT_TRUE(cache.Find(face, std::to_string(ShapedTextCache::capacity - 1).c_str()).measured);
	// Asked last because the miss adds "1" again and pushes out another entry, which could disturb
	// the checks before it. The size stays at the capacity.
	EXPECT_FALSE(cache.Find(face, "1").measured);
	EXPECT_EQ(cache.Size(), ShapedTextCache::capacity);
}

class TextDrawing : public HeadlessTest {};

// Words in several faces and scripts, one of them in a face that lacks it,
// each drawn where a line of text would put it.
std::vector<rgb_color> DrawWords()
{
	static const char* const words[] = {"Straße", "office", "AVATAR", "naïve", "שלום", "漢字", "x", "—"};
	// Fonts and bitmap are local to the call, so threads drawing at once share just the constant
	// words.
	Font plain("DejaVu Serif", 15, Font::Normal);
	Font italic("DejaVu Serif", 15, Font::Italic);
	Font bold("DejaVu Sans", 13, Font::Bold);
	Font* fonts[] = {&plain, &italic, &bold};
	// The arguments are the last coordinates, giving the 240 by 80 pixels that are read back
	// below.
	Bitmap bitmap(239, 79, Platform::rgb32ColorSpace);
	bitmap.Lock();
	View* view = bitmap.GetView();
	view->SetHighColor(rgb_color{20, 30, 40, 255});
	int x = 2, y = 18;
	// The second pass draws the same words in the same faces at other places, now that they have
	// been shaped once.
	for (int repeat = 0; repeat < 2; ++repeat) {
		for (Font* font : fonts) {
			view->SetFont(font);
			for (const char* word : words) {
				int width = font->WidthOf(word);
				// A word that would cross the right edge starts a new line, with baselines at 18,
				// 38, 58 and so on.
				if (x + width > 238) {
					x = 2;
					y += 20;
				}
				view->DrawString(word, x, y);
				x += width + font->SpaceWidth();
			}
		}
	}
	std::vector<rgb_color> pixels;
	for (int py = 0; py < 80; ++py)
		for (int px = 0; px < 240; ++px)
			pixels.push_back(bitmap.NativeBitmap()->PixelAt(px, py));
	bitmap.Unlock();
	return pixels;
}

TEST_F(TextDrawing, EveryThreadDrawsTextAlike)
{
	std::vector<rgb_color> first = DrawWords();
	// Guards against comparing blank pictures: the text colour has red 20, so pixels whose red is
	// not 255 count as ink.
	int inked = 0;
	for (const rgb_color& pixel : first)
		inked += pixel.red != 255;
	EXPECT_GT(inked, 500);
	// Drawn again from what this thread has cached.
	EXPECT_TRUE(DrawWords() == first);
	// Other threads shape for themselves, all at once.
	std::vector<std::vector<rgb_color>> drawn(4);
	std::vector<std::thread> threads;
	// Each thread writes its own element, and the vector is not resized while they run, so the
	// references stay valid.
	for (auto& pixels : drawn)
		threads.emplace_back([&pixels] {
			// Each round overwrites the one before, so the third picture is the one compared.
			for (int round = 0; round < 3; ++round)
				pixels = DrawWords();
		});
	for (std::thread& thread : threads)
		thread.join();
	for (size_t i = 0; i < drawn.size(); ++i)
		EXPECT_TRUE(drawn[i] == first) << "thread " << i;
}

}  // namespace
