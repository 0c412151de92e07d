/*
 * Widens one borrowed run while pieces touch, and switches to copying at the first gap.
 */
#include "PendingText.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void PendingText::Add(string_slice piece)
{
	if (piece.empty())
		return;
	if (run.empty()) {
		run = piece;
		return;
	}
	if (piece.begin() == run.end()) {
		run = string_slice(run.begin(), piece.end());
		return;
	}
	joined.Append(run);
	copied = true;
	run = piece;
}

String PendingText::Take()
{
	if (!copied) {
		String text(run);
		run = string_slice();
		return text;
	}
	joined.Append(run);
	String text(joined.Text());
	// The joined storage is cleared next, so the text must stop borrowing from it first.
	text.detach();
	joined.Clear();
	copied = false;
	run = string_slice();
	return text;
}
