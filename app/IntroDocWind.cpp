#include "IntroDocWind.h"

#include "Platform.h"
#include "WindowDirector.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "sources/DocumentSource.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

IntroDocWind::IntroDocWind(DocumentSource* source)
{
	Init(source);
	WindowDirector* director = GetDirector();
	director->KillControls();
	Rectangle bounds = Bounds();
	float width = bounds.Width();
	float height = bounds.Height();
	auto* root = dynamic_cast<DocumentDisplayNode*>(director->DisplayNodeFor(source->GetDocument(), true));
	if (root) {
		width = (float) (root->MaxLineWidth() + 2 * director->GetHMargin());
		height = (float) (director->GetDocumentHeight() + 2 * director->GetVMargin());
		ResizeTo(width, height);
		// The bitmap follows the view before the document is laid out again.
		director->ScreenChanged();
		root->BlockLayout(true);
	}
	Rectangle screen = Platform::Current().ScreenFrame();
	MoveTo(screen.left + (screen.Width() - width) / 2, screen.top + (screen.Height() - height) / 2);
	SetLook(WindowPeer::ModalLook);
	ShowBuilt();
}

void IntroDocWind::FrameChanged()
{
	// Only the bitmap follows the window: the intro document keeps no frame.
	if (WindowDirector* director = GetDirector())
		director->ScreenChanged();
}
