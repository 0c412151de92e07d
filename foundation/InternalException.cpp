/*
 * Shows the exception's description to the user as an alert.
 */
#include "InternalException.h"

#include "Error.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void InternalException::Display() const
{
	Error::ShowError(description);
}
