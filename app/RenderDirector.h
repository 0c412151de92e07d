#pragma once

#include "DisplayDirector.h"

#include <memory>
#include <vector>

class Bitmap;
class CompositeStylesheet;

// Shows a document without a window: lays it out at a given width and
// draws any stretch of it into a bitmap. Used by the render command and by
// tests until a window's own director takes over.
class RenderDirector : public DisplayDirector {
public:
	// The white space around the document in a rendered image.
	static constexpr int pageHMargin = 40;
	static constexpr int pageVMargin = 32;

	// Without a stylesheet the one named after the root element is used.
	// With tallestImage, the layout stops as soon as the document is
	// known to be too tall for an image of that many pixels. With
	// firstView, only the document down to that y is laid out at first;
	// each Render lays out what it shows.
	RenderDirector(DocumentSource* source, int imageWidth, EditStylesheet* stylesheet = nullptr, int tallestImage = 0,
	               int firstView = 0);
	~RenderDirector() override;

	void DocTypeChanged() override;
	EditStylesheet* GetStylesheet() override;
	int DisplayWidth() override;
	View* DrawingView() override;
	void RefreshDocAfter(int y) override;
	void RefreshDocMoved(int top, int oldBottom, int newBottom) override;

	// The image of the view scrolled to the document y, margins included;
	// a height of 0 takes the whole document.
	std::unique_ptr<Bitmap> Render(int scrollY, int height);
	// The smallest y asked to be drawn again since the last Render, or -1.
	int RefreshedFrom() const { return refreshedFrom; }
	// The moves reported since the last Render: top, old bottom, new bottom.
	struct Move {
		int top, oldBottom, newBottom;
		bool operator==(const Move&) const = default;
	};
	const std::vector<Move>& MovesReported() const { return moves; }
	int ImageHeightForDocument() const;
	// The layout stopped short: the whole document is taller than the
	// tallest image given.
	bool TooTallForOneImage() const { return tooTall; }

protected:
	void LayOutDisplayTree(DocumentDisplayNode* root) override;

private:
	void ChooseStylesheet();

	// Lays out the blocks under the node one after the other and adds up
	// their heights; false once the sum passes the limit.
	static bool LayOutWithin(DisplayNode* node, long long limit, long long* sum);

	int imageWidth;
	int tallestImage;
	bool tooTall = false;
	EditStylesheet* givenStylesheet;
	std::unique_ptr<CompositeStylesheet> ownStylesheet;
	// Stylesheets given up for another: displays kept from before may still
	// show their template texts, so they stay until this director goes.
	std::vector<std::unique_ptr<CompositeStylesheet>> retiredStylesheets;
	Bitmap* drawingBitmap = nullptr;
	int refreshedFrom = -1;
	std::vector<Move> moves;
};
