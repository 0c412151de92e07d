/*
 * Packs a question and up to three button labels into an AlertRequest and lets the current alert
 * handler answer it.
 */
#include "Confirmer.h"

#include "AlertHandler.h"
#include "ProgramName.h"
#include "UTF8Utils.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

std::string Confirmer::ShortcutFor(const char* label)
{
	if (!label || !*label)
		return std::string();
	char first = label[0];
	if (first >= 'A' && first <= 'Z')
		return std::string(1, (char) (first - 'A' + 'a'));
	// Labels are UTF-8, so a first character beyond ASCII is copied whole: "É" gives two bytes.
	unsigned int bytes = UTF8Utils::BytesForNChars(string_slice(label), 1);
	return std::string(label, bytes);
}

int Confirmer::Confirm(const char* text, const char* button0, const char* button1, const char* button2)
{
	AlertRequest request;
	request.title = programName;
	request.text = text ? text : "";
	request.buttons.push_back(button0 ? button0 : "");
	if (button1)
		request.buttons.push_back(button1);
	// A button2 without button1 is dropped, so index 2 cannot slide down to 1.
	if (button1 && button2)
		request.buttons.push_back(button2);
	request.icon = AlertRequest::Warning;
	request.button1Shortcut = ShortcutFor(button1);
	request.escapeButton = 0;
	return AlertHandler::Current().RunAlert(request);
}
