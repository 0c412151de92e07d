/*
 * Forwards the view's events to the director, which is null until SetDirector is called: drawing
 * then raises an exception, while clicks, keys and pointer moves are dropped.
 */
#include "TarnwickView.h"

#include "MessageCode.h"
#include "WindowDirector.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void TarnwickView::Draw(Rectangle updateRect)
{
	if (!director)
		throw InternalException("Attempt to draw TarnwickView without associated DisplayDirector!");
	director->Draw(updateRect);
}

void TarnwickView::MouseDown(int x, int y)
{
	if (director)
		director->MouseDown(x, y);
}

void TarnwickView::KeyDown(string_slice key)
{
	if (director)
		director->KeyDown(key);
}

void TarnwickView::MouseMoved(int transit)
{
	if (director)
		director->MouseMoved();
}

void TarnwickView::MessageReceived(Message* message)
{
	// Without a director these codes too go on to the base class, as does every message not named
	// here.
	if (director && message->What() == MessageCode("Scr+"))
		director->ScrollMessageReceived();
	else if (director && message->What() == MessageCode("Lay+"))
		director->LayoutMessageReceived();
	else if (director && message->What() == MessageCode("Spl!"))
		director->SpellingChanged();
	else
		View::MessageReceived(message);
}
