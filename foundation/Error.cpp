/*
 * Shows a message as a one-button alert through the current handler and ignores the answer.
 */
#include "Error.h"

#include "AlertHandler.h"
#include "ProgramName.h"
#include "qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Error::ShowError(string_slice message)
{
	// A slice need not be terminated; the qstring supplies c_str.
	qstring text(message);
	AlertRequest request;
	request.title = programName;
	request.text = text.c_str();
	request.buttons = {"OK"};
	request.icon = AlertRequest::Info;
	request.escapeButton = 0;
	AlertHandler::Current().RunAlert(request);
}
