#pragma once

#include "TarnwickWind.h"

// The borderless window of the intro document, sized to its contents and
// centred on the screen. Its position is never written into its document.
class IntroDocWind : public TarnwickWind {
public:
	// Takes the source and shows the window.
	explicit IntroDocWind(DocumentSource* source);

protected:
	void FrameChanged() override;
};
