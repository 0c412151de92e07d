#pragma once

#include "foundation/AlertHandler.h"

// Alerts as GTK message dialogs, run by the main thread while the calling
// thread waits. Escape presses the request's Escape button; button 1's
// shortcut is its key, pressed alone.
class GtkAlerts : public AlertHandler {
public:
	int RunAlert(const AlertRequest& request) override;
};
