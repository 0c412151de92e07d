#pragma once

#include "BMessage.h"

#include <cstdint>

// Holds a window-system message, owning it or only pointing at it.
class Message {
public:
	explicit Message(uint32_t what) : message(new BMessage(what)), owned(true) {}
	explicit Message(BMessage* message) : message(message), owned(false) {}
	~Message();
	Message(const Message&) = delete;
	Message& operator=(const Message&) = delete;

	uint32_t What() const { return message->what; }
	BMessage* NativeMessage() const { return message; }

private:
	BMessage* message;
	bool owned;
};
