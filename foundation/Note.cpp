#include "Note.h"

#include "Error.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// A note looks like every other one-button alert of the program: titled
// with its name, attached to the window that raises it.
void Note::Show(string_slice message)
{
	Error::ShowError(message);
}
