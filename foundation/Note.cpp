#include "Note.h"

#include "AlertHandler.h"
#include "qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Note::Show(string_slice message)
{
	qstring text(message);
	AlertRequest request;
	request.title = "Note";
	request.text = text.c_str();
	request.buttons = {"OK"};
	request.icon = AlertRequest::Info;
	request.escapeButton = 0;
	AlertHandler::Current().RunAlert(request);
}
