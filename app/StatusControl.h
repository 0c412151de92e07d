#pragma once

#include "Control.h"

#include <memory>

class Font;
class View;

// The label at the top right of the page: "Changed" while the document has
// unsaved edits, then, each on a line of its own, for a new message whether
// it was sent and for a file that cannot be written "Read-only". It never
// fades and takes no clicks.
class StatusControl : public Control {
public:
	static constexpr int xPos = 10;
	static constexpr int yPos = 10;
	static constexpr const char* changedStr = "Changed";
	static constexpr const char* unsentStr = "Unsent";
	static constexpr const char* sentStr = "Sent";
	static constexpr const char* readOnlyStr = "Read-only";
	static constexpr const char* fontFamily = "Swis721 BT";
	static constexpr int fontSize = 10;

	explicit StatusControl(WindowDirector* director);
	~StatusControl() override;

	Rectangle GetRect() override;
	// Every line it may show, below "Changed".
	Rectangle DrawnRect() override;
	void Draw(DisplayDirector* director) override;
	// Clicks pass to the document: the window never offers one.
	void MouseDown(int x, int y, DisplayDirector* director) override {}

private:
	// Each line starts where "Changed" does, or further left when it is
	// wider, so that it stays inside the window.
	void DrawLine(View* view, const char* text, int line);

	std::unique_ptr<Font> font;
};
