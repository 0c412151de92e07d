/*
 * Shows the failure's own text to the user as an error.
 */
#include "MailFailure.h"

#include "foundation/Error.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void MailFailure::Display() const
{
	Error::ShowError(string_slice(text.c_str()));
}
