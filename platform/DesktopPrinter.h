#pragma once

#include "app/Platform.h"

#include <string>

// The desktop's print dialog (GtkPrintOperation) for the calling window,
// shown by the main thread, which also draws the pages the dialog asks for
// while the window waits, as it does for an alert.
class DesktopPrinter {
public:
	static Platform::PrintOutcome Run(PrintJob& job, std::string* error);
};
