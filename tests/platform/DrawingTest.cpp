/*
 * Draws through a View into a small offscreen bitmap and reads single pixels back. The fixture
 * locks the bitmap for the whole test, and At reads from the same bitmap the view draws on.
 * Straight edges are checked for exact colours, while curves, whose edge pixels are blended, get a
 * tolerance or go through ExpectCoverage. The tests rely on a fresh bitmap being white and on a
 * rectangle's right and bottom edges being part of it.
 */
#include "HeadlessFixture.h"
#include "app/Bitmap.h"
#include "app/Font.h"
#include "app/Shape.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const rgb_color white{255, 255, 255, 255};
const rgb_color black{0, 0, 0, 255};
const rgb_color red{255, 0, 0, 255};
const rgb_color blue{0, 0, 255, 255};

::testing::AssertionResult Near(rgb_color actual, rgb_color expected, int tolerance = 1)
{
	// The channels are passed as int, so a difference can go below zero before abs takes its size.
	auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
	if (close(actual.red, expected.red) && close(actual.green, expected.green) && close(actual.blue, expected.blue) &&
	    close(actual.alpha, expected.alpha))
		return ::testing::AssertionSuccess();
	// The casts make the stream print numbers; a channel of a character type would come out as a
	// character.
	return ::testing::AssertionFailure() << "got (" << (int) actual.red << "," << (int) actual.green << ","
	                                     << (int) actual.blue << "," << (int) actual.alpha << ") wanted ("
	                                     << (int) expected.red << "," << (int) expected.green << ","
	                                     << (int) expected.blue << "," << (int) expected.alpha << ")";
}

class Drawing : public HeadlessTest {
protected:
	// The sizes are the last coordinates, so 59 by 39 gives 60 columns and 40 rows, the ranges the
	// loops below run over.
	Drawing() : bitmap(59, 39, Platform::rgb32ColorSpace), view(bitmap.GetView()) { bitmap.Lock(); }
	~Drawing() override { bitmap.Unlock(); }

	rgb_color At(int x, int y) const { return bitmap.NativeBitmap()->PixelAt(x, y); }

	// Pixels whose whole square lies inside must have the colour; pixels
	// whose square lies clear of the (slightly grown) area must be white.
	void ExpectCoverage(const std::function<bool(double, double, double)>& inside, rgb_color colour)
	{
		// Counts of the pixels checked each way, so that a predicate that matches nothing cannot
		// pass unnoticed.
		int full = 0, empty = 0;
		for (int y = 0; y < 40; ++y) {
			for (int x = 0; x < 60; ++x) {
				// Tests the four corners of the pixel's square, half a pixel from its centre. For
				// a convex area such as an ellipse, four corners inside mean the whole square is
				// inside.
				bool allIn = true;
				for (double dx : {-0.5, 0.5})
					for (double dy : {-0.5, 0.5})
						allIn = allIn && inside(x + dx, y + dy, 0);
				if (allIn) {
					EXPECT_TRUE(Near(At(x, y), colour, 2)) << x << "," << y;
					++full;
				}
				else if (!inside(x, y, 0.75)) {
					// Half the diagonal of a pixel is about 0.71, so a centre outside the area
					// grown by 0.75 belongs to a pixel the edge does not reach. Pixels between the
					// two cases are blended and left unchecked.
					EXPECT_EQ(At(x, y), white) << x << "," << y;
					++empty;
				}
			}
		}
		EXPECT_GT(full, 0);
		EXPECT_GT(empty, 0);
	}

	// Must be declared before view, which is initialised from it.
	Bitmap bitmap;
	View* view;
};

TEST_F(Drawing, FillRectCoversItsEdgePixels)
{
	view->SetHighColor(red);
	view->FillRect(Rectangle(2, 3, 5, 7));
	EXPECT_EQ(At(2, 3), red);
	EXPECT_EQ(At(5, 7), red);
	EXPECT_EQ(At(1, 3), white);
	EXPECT_EQ(At(6, 7), white);
	EXPECT_EQ(At(2, 8), white);
	EXPECT_EQ(At(2, 2), white);
	// Width is right minus left, one less than the 60 columns of pixels.
	EXPECT_EQ(view->Width(), 59);
	EXPECT_EQ(view->Bounds(), Rectangle(0, 0, 59, 39));
}

TEST_F(Drawing, AlphaModeBlendsCopyModeReplaces)
{
	view->SetHighColor(blue);
	view->FillRect(Rectangle(0, 0, 9, 9));
	view->SetDrawingMode(View::alphaMode);
	view->SetHighColor(rgb_color{255, 0, 0, 128});
	view->FillRect(Rectangle(0, 0, 4, 9));
	// Over: each channel is source * a + destination * (1 - a).
	double a = 128 / 255.0;
	// With a = 128/255 the red channel is 128 and the blue one 127. The result stays opaque
	// because the ground was.
	rgb_color blended{(uint8_t) std::lround(255 * a), 0, (uint8_t) std::lround(255 * (1 - a)), 255};
	EXPECT_TRUE(Near(At(2, 2), blended));
	view->SetDrawingMode(View::copyMode);
	view->FillRect(Rectangle(5, 0, 9, 9));
	EXPECT_EQ(At(7, 2), red);  // the alpha byte is ignored
}

TEST_F(Drawing, ClearRectUsesTheLowColourWhateverTheMode)
{
	view->SetHighColor(black);
	view->FillRect(Rectangle(0, 0, 9, 9));
	// Alpha mode stays on for both clears below, to show that they ignore it.
	view->SetDrawingMode(View::alphaMode);
	view->ClearRect(Rectangle(1, 1, 3, 3));
	EXPECT_EQ(At(2, 2), white);  // white until set
	view->SetLowColor(rgb_color{0, 255, 0, 255});
	view->ClearRect(Rectangle(5, 5, 6, 6));
	EXPECT_EQ(At(5, 6), (rgb_color{0, 255, 0, 255}));
	EXPECT_EQ(At(7, 7), black);
}

TEST_F(Drawing, ClippingEndsWithPopState)
{
	view->SetHighColor(red);
	// Saves the red colour and the unlimited clipping that the last PopState has to bring back.
	view->PushState();
	BRegion region;
	region.Include(Rectangle(0, 0, 4, 4));
	region.Include(Rectangle(10, 10, 14, 14));
	view->ConstrainClippingRegion(&region);
	view->PushState();
	BRegion inner(Rectangle(3, 3, 12, 12));
	view->ConstrainClippingRegion(&inner);  // limited further, never widened
	// Of the two squares only (3,3) to (4,4) and (10,10) to (12,12) lie within the inner limit
	// too. The white pixels cover both ways to fall outside: (0,0) and (14,14) miss the inner
	// region, (7,7) misses the outer one.
	view->FillRect(Rectangle(0, 0, 20, 20));
	EXPECT_EQ(At(3, 3), red);
	EXPECT_EQ(At(12, 12), red);
	EXPECT_EQ(At(0, 0), white);
	EXPECT_EQ(At(14, 14), white);
	EXPECT_EQ(At(7, 7), white);
	view->PopState();
	view->SetHighColor(blue);  // colours come back with the state too
	view->PopState();
	EXPECT_EQ(view->HighColor(), red);
	// This rectangle lies outside the old region, so red here shows that the clipping is gone.
	view->FillRect(Rectangle(20, 20, 25, 25));
	EXPECT_EQ(At(22, 22), red);
	view->FillRect(Rectangle(0, 0, 20, 20));
	EXPECT_EQ(At(7, 7), red);
}

TEST_F(Drawing, LinesAndRectOutlinesFollowPixelCentres)
{
	view->SetHighColor(black);
	// Both ends are drawn: from 2 to 8 makes seven pixels.
	view->StrokeLine(BPoint(2, 5), BPoint(8, 5));
	for (int x = 2; x <= 8; ++x)
		EXPECT_EQ(At(x, 5), black) << x;
	EXPECT_EQ(At(1, 5), white);
	EXPECT_EQ(At(9, 5), white);
	EXPECT_EQ(At(5, 4), white);
	EXPECT_EQ(At(5, 6), white);

	// A pen of 3 is centred on the line, so a line at x = 20 covers columns 19 to 21.
	view->SetPenSize(3);
	view->StrokeLine(BPoint(20, 5), BPoint(20, 9));
	for (int x = 19; x <= 21; ++x)
		EXPECT_EQ(At(x, 7), black) << x;
	EXPECT_EQ(At(22, 7), white);

	view->SetPenSize(1);
	view->StrokeRect(Rectangle(30, 2, 36, 8));
	EXPECT_EQ(At(30, 5), black);
	EXPECT_EQ(At(36, 5), black);
	EXPECT_EQ(At(33, 2), black);
	EXPECT_EQ(At(33, 8), black);
	EXPECT_EQ(At(33, 5), white);
	EXPECT_EQ(At(37, 5), white);
}

TEST_F(Drawing, FilledAndStrokedEllipses)
{
	view->SetHighColor(red);
	Rectangle rect(10, 10, 49, 29);
	view->FillEllipse(rect);
	// In pixel centres the area reaches half a pixel past the edge pixels: across from 9.5 to
	// 49.5, so centre 29.5 and radius 20; down from 9.5 to 29.5, so centre 19.5 and radius 10.
	double cx = 29.5, cy = 19.5, rx = 20, ry = 10;
	ExpectCoverage(
		[&](double x, double y, double grow) {
			// Growing both radii moves the edge outwards, which ExpectCoverage needs for its outer
			// test.
			double nx = (x - cx) / (rx + grow), ny = (y - cy) / (ry + grow);
			return nx * nx + ny * ny <= 1;
		},
		red);
}

TEST_F(Drawing, StrokedEllipseRunsAlongTheEdgePixels)
{
	view->SetHighColor(black);
	// The wide tolerance below is for the curve bending away within a pixel, which leaves it not
	// quite black. The corner pixel (11,11) is about 12.7 from the centre, well beyond the radius
	// of 10.
	view->StrokeEllipse(Rectangle(10, 10, 30, 30));
	EXPECT_EQ(At(20, 20), white);              // inside
	EXPECT_EQ(At(5, 20), white);               // outside
	EXPECT_TRUE(Near(At(10, 20), black, 40));  // the middle of each edge is on the outline
	EXPECT_TRUE(Near(At(30, 20), black, 40));
	EXPECT_TRUE(Near(At(20, 10), black, 40));
	EXPECT_TRUE(Near(At(20, 30), black, 40));
	EXPECT_EQ(At(11, 11), white);  // the corner of the rectangle is not
}

TEST_F(Drawing, ShapesAreDrawnAtThePenWithTheirCorners)
{
	Shape shape;
	Shape::RoundRect(shape, Rectangle(0, 0, 20, 12), 4);
	view->SetHighColor(blue);
	view->MovePenTo(5, 5);
	view->FillShape(&shape);
	// The sums below are the pen's position plus a point in the shape's own coordinates.
	EXPECT_EQ(At(5 + 10, 5 + 6), blue);
	EXPECT_EQ(At(5 + 2, 5 + 2), blue);  // within the corner's curve
	EXPECT_EQ(At(5 + 1, 5 + 6), blue);  // just inside the left edge
	EXPECT_EQ(At(5, 5), white);         // cut off by the corner
	EXPECT_EQ(At(5 + 20, 5 + 12), white);
	EXPECT_EQ(At(4, 5 + 6), white);
	EXPECT_EQ(At(5 + 22, 5 + 6), white);

	view->SetHighColor(black);
	view->MovePenTo(30, 5);
	view->StrokeShape(&shape);
	EXPECT_EQ(At(30 + 10, 5 + 6), white);  // outline only
	// A tolerance of 130 accepts a pixel that is half covered, which comes out at about 128.
	EXPECT_TRUE(Near(At(30 + 10, 5), black, 130));
}

TEST_F(Drawing, BezierPassesThroughItsEnds)
{
	view->SetHighColor(black);
	BPoint points[4] = {BPoint(5, 30), BPoint(5, 10), BPoint(25, 10), BPoint(25, 30)};
	view->StrokeBezier(points);
	// At t = 1/2 the curve is at (15, 15): 1/8 (5+3*5+3*25+25), 1/8 (30+30+30+30) - 3/8*... = 15.
	EXPECT_TRUE(Near(At(15, 15), black, 130));
	// Between the two legs of the curve: a stroke leaves the inside unpainted.
	EXPECT_EQ(At(15, 25), white);
}

TEST_F(Drawing, StringsStandAtThePenAndMoveIt)
{
	Font font("Tarnwick Test Fixed", 16, Font::Normal);
	view->SetFont(&font);
	view->SetHighColor(black);
	view->DrawString("ab", 10, 30);
	EXPECT_EQ(view->PenLocation(), BPoint(26, 30));  // two advances of 8
	// Without a position the text goes on where the last string ended, at 26.
	view->DrawString("c");
	// Each character is a box from the pen's column, 7 wide, 11 tall, on the baseline.
	for (int cell : {10, 18, 26}) {
		// The box fills rows 19 to 29 and seven columns. The eighth column of the advance stays
		// blank, and row 30, the baseline itself, is below the box.
		EXPECT_EQ(At(cell, 30 - 11), black) << cell;
		EXPECT_EQ(At(cell + 6, 29), black) << cell;
		EXPECT_EQ(At(cell + 7, 25), white) << cell;
		EXPECT_EQ(At(cell, 30), white) << cell;
		EXPECT_EQ(At(cell, 30 - 12), white) << cell;
	}
	EXPECT_EQ(At(9, 25), white);
	EXPECT_EQ(At(34, 25), white);
	EXPECT_EQ(view->PenLocation(), BPoint(34, 30));
}

TEST_F(Drawing, RealFontTextStaysBetweenPenAndEnd)
{
	Font font("DejaVu Sans", 20, Font::Normal);
	view->SetFont(&font);
	view->SetHighColor(black);
	view->DrawString("Hm", 5, 30);
	float end = view->PenLocation().x;
	// Compared with the unrounded width, because the pen moves by fractions of a pixel.
	EXPECT_NEAR(end - 5, font.NativeFont()->Width("Hm"), 0.001);
	int inked = 0;
	for (int y = 0; y < 40; ++y) {
		for (int x = 0; x < 60; ++x) {
			if (At(x, y) != white) {
				++inked;
				EXPECT_GE(x, 5);
				EXPECT_LE(x, (int) std::ceil(end));
				EXPECT_LE(y, 30);  // H and m have no descent
				EXPECT_GE(y, 30 - font.Ascent());
			}
		}
	}
	// Without this the loop would also pass if no text had been drawn.
	EXPECT_GT(inked, 20);
}

TEST_F(Drawing, TextWithoutAFontUsesThePlainFace)
{
	view->SetHighColor(black);
	view->DrawString("x", 5, 20);
	Font plain(View::defaultFamily, View::defaultSize, Font::Normal);
	EXPECT_NEAR(view->PenLocation().x, 5 + plain.NativeFont()->Width("x"), 0.001);
}

TEST_F(Drawing, DrawBitmapCopiesOnlyTheRectangle)
{
	Bitmap source(59, 39, Platform::rgb32ColorSpace);
	source.Lock();
	source.GetView()->SetHighColor(red);
	// The whole source is red, so copying too much would show just outside the rectangle.
	source.GetView()->FillRect(Rectangle(0, 0, 59, 39));
	source.Unlock();
	view->DrawBitmap(&source, Rectangle(3, 4, 6, 8));
	EXPECT_EQ(At(3, 4), red);
	EXPECT_EQ(At(6, 8), red);
	EXPECT_EQ(At(7, 8), white);
	EXPECT_EQ(At(3, 9), white);
}

TEST_F(Drawing, FrontBufferReadsBackAsPNG)
{
	TempFolder folder;
	view->SetHighColor(red);
	view->FillRect(Rectangle(0, 0, 3, 3));
	// Fatal on failure, since the rest reads the file back.
	ASSERT_TRUE(bitmap.NativeBitmap()->WritePNG(folder.File("out.png")));
	std::string bytes = folder.Read("out.png");
	ASSERT_GT(bytes.size(), 8u);
	// The first byte of a PNG signature is not a letter; the three after it spell the name.
	EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

}  // namespace
