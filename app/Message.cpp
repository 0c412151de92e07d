/*
 * Frees the wrapped message on destruction, but only if the wrapper allocated it.
 */
#include "Message.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Message::~Message()
{
	if (owned)
		delete message;
}
