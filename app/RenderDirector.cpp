#include "RenderDirector.h"

#include "Bitmap.h"
#include "Platform.h"
#include "display/BlockDrawContext.h"
#include "display/BlockableDisplayNode.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "sources/DocumentSource.h"
#include "style/CompositeStylesheet.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

RenderDirector::RenderDirector(DocumentSource* source, int imageWidth, EditStylesheet* stylesheet, int tallestImage,
                               int firstView)
	: DisplayDirector(source), imageWidth(imageWidth), tallestImage(tallestImage), givenStylesheet(stylesheet)
{
	ChooseStylesheet();
	if (tallestImage <= 0)
		LayOutFirstViewOnly(firstView);
	SetupDisplayNodes();
}

RenderDirector::~RenderDirector()
{
	// The tree asks this director for its stylesheet while it goes.
	ClearDisplayNodes();
}

void RenderDirector::ChooseStylesheet()
{
	if (givenStylesheet)
		return;
	Element* root = GetDocSource()->GetDocument()->DocumentElement();
	if (ownStylesheet)
		retiredStylesheets.push_back(std::move(ownStylesheet));
	ownStylesheet = std::make_unique<CompositeStylesheet>(root ? string_slice(root->TagName()) : string_slice(""));
}

void RenderDirector::DocTypeChanged()
{
	ClearDisplayNodes();
	ChooseStylesheet();
	SetupDisplayNodes();
	RefreshDocAfter(0);
}

EditStylesheet* RenderDirector::GetStylesheet()
{
	return givenStylesheet ? givenStylesheet : ownStylesheet.get();
}

int RenderDirector::DisplayWidth()
{
	return std::max(0, imageWidth - 2 * pageHMargin);
}

View* RenderDirector::DrawingView()
{
	return drawingBitmap ? drawingBitmap->GetView() : nullptr;
}

void RenderDirector::RefreshDocAfter(int y)
{
	refreshedFrom = refreshedFrom < 0 ? y : std::min(refreshedFrom, y);
}

void RenderDirector::RefreshDocMoved(int top, int oldBottom, int newBottom)
{
	moves.push_back(Move{top, oldBottom, newBottom});
	RefreshDocAfter(top);
}

void RenderDirector::LayOutDisplayTree(DocumentDisplayNode* root)
{
	tooTall = false;
	if (tallestImage <= 0) {
		DisplayDirector::LayOutDisplayTree(root);
		return;
	}
	// A document far too tall for one image would be laid out whole only
	// to be refused. The leaf blocks' heights added up are no more than the
	// document's (the gaps between blocks only add to it), so the first
	// pass stops as soon as they pass the image; a document that fits is
	// then laid out again as a whole, its blocks in their places.
	long long sum = 0;
	if (!LayOutWithin(root, (long long) tallestImage - 2 * pageVMargin, &sum)) {
		tooTall = true;
		return;
	}
	root->BlockLayout(true);
}

bool RenderDirector::LayOutWithin(DisplayNode* node, long long limit, long long* sum)
{
	BlockableDisplayNode* block = node->AsBlockableDisplayNode();
	if (!block)
		return true;
	if (node->IsLeafBlock() || !node->FirstChild()) {
		block->BlockLayout(false);
		*sum += block->Height();
		return *sum <= limit;
	}
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (!LayOutWithin(child, limit, sum))
			return false;
	}
	return true;
}

int RenderDirector::ImageHeightForDocument() const
{
	return GetDocumentHeight() + 2 * pageVMargin;
}

std::unique_ptr<Bitmap> RenderDirector::Render(int scrollY, int height)
{
	if (height <= 0) {
		FinishLayout();
		height = ImageHeightForDocument();
	}
	// The stretch shown stands where a whole layout puts it.
	LayOutTo(scrollY + height);
	// A bitmap's bounds include their right and bottom edges.
	auto bitmap = std::make_unique<Bitmap>(imageWidth - 1, height - 1, Platform::rgb32ColorSpace);
	drawingBitmap = bitmap.get();
	bitmap->Lock();
	View* view = bitmap->GetView();
	view->SetLowColor({255, 255, 255, 255});
	view->ClearRect(view->Bounds());
	// Document y 0 sits one margin below the image's top when not scrolled.
	int yOffset = pageVMargin - scrollY;
	BlockDrawContext context(this, view, pageHMargin, yOffset, -yOffset, height - yOffset);
	if (DocumentDisplayNode* root = GetDocDisplayNode())
		root->BlockDraw(&context);
	view->Sync();
	bitmap->Unlock();
	drawingBitmap = nullptr;
	refreshedFrom = -1;
	moves.clear();
	return bitmap;
}
