#pragma once

#include <cstdint>

// A message code written as four characters, MessageCode("Scr+"), first
// character in the high byte.
constexpr uint32_t MessageCode(const char (&code)[5])
{
	return ((uint32_t) (unsigned char) code[0] << 24) | ((uint32_t) (unsigned char) code[1] << 16) |
	       ((uint32_t) (unsigned char) code[2] << 8) | (uint32_t) (unsigned char) code[3];
}

// The codes of the messages the window system sends to windows and views.
namespace SystemMessage {
constexpr uint32_t mouseDown = MessageCode("_MDN");
constexpr uint32_t mouseUp = MessageCode("_MUP");
constexpr uint32_t mouseMoved = MessageCode("_MMV");
constexpr uint32_t keyDown = MessageCode("_KDN");
constexpr uint32_t update = MessageCode("_UPD");
constexpr uint32_t windowMoved = MessageCode("_WMV");
constexpr uint32_t windowResized = MessageCode("_WRS");
constexpr uint32_t screenChanged = MessageCode("_SCH");
constexpr uint32_t quitRequested = MessageCode("_QRQ");
constexpr uint32_t refsReceived = MessageCode("_RRC");
// Another program dropped plain text ("text") or files (full paths under
// "refs") on a window at its view point "where".
constexpr uint32_t textDropped = MessageCode("_TDR");
constexpr uint32_t filesDropped = MessageCode("_FDR");
// The program that took a selection dragged out of the window moved it:
// the selection goes from the document.
constexpr uint32_t dragMovedOut = MessageCode("_DMO");
}  // namespace SystemMessage
