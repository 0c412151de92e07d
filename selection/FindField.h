#pragma once

#include "OneLineEditor.h"

#include <cstdint>
#include <memory>
#include <string>

class FindDocumentSource;

// A one-line field drawn over the top of a window's page, in which the
// user types what to find (or what to put in its place). Like the tag
// label it is a director of its own, with a one-line document
// ("find-field"), its stylesheet and its own undo history, so the text is
// edited with the ordinary carets and ranges. It works in the window's view
// coordinates, hands every refresh to the window's director, and draws a
// translucent rounded box, tinted when a search found nothing, with a
// short note beside it.
class FindField : public OneLineEditor {
public:
	static constexpr int lineWidth = 3;
	static constexpr int inset = 5;
	static constexpr int cornerRadius = 8;
	// The narrowest the box gets, so an empty field is still a place to type.
	static constexpr int minWidth = 160;
	// Between the box and its note.
	static constexpr int noteGap = 8;
	static constexpr rgb_color bgndColor = {255, 255, 255, 208};
	static constexpr rgb_color missColor = {255, 200, 200, 224};
	static constexpr rgb_color noteColor = {90, 90, 90, 255};

	// window is the director of the page (not owned); top left is the
	// box's corner in the window's view coordinates.
	FindField(DisplayDirector* window, BPoint topLeft);
	~FindField() override;

	void DrawOn(View* view) override;

	int DisplayWidth() override;
	Rectangle DocRect() override;
	Rectangle ViewBounds() override;
	void RefreshDocAfter(int y) override;

	// Selects all that was typed (a caret in an empty field), so the next
	// key replaces it.
	void SelectAll();
	// Takes the keys: a caret at the end of the text.
	void PlaceCaretAtEnd();
	std::string Typed() const;
	// Puts the text in the field, as no edit of its own.
	void SetTyped(const std::string& text);
	void SetNote(std::string text, bool missed);
	const std::string& Note() const { return note; }
	bool Missed() const { return missed; }
	// The box, in the window's view coordinates.
	Rectangle Bounds();
	// The box, its note and whatever of the caret stands out of the box.
	Rectangle DrawnBounds();

protected:
	BPoint ViewOrigin() override;

private:
	BPoint ContentOrigin();

	BPoint topLeft;
	std::unique_ptr<FindDocumentSource> ownedSource;
	std::string note;
	bool missed = false;
};
