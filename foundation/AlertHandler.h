#pragma once

#include <string>
#include <vector>

// What a modal alert shows and how it answers. The platform layer installs
// the real dialogs; until then (and in tests) a replaceable handler serves.
struct AlertRequest {
	enum Icon { Info, Warning };

	std::string title;
	std::string text;
	std::vector<std::string> buttons;  // in order; index 0 is the safe answer
	Icon icon = Info;
	// Keyboard shortcut of button 1 as one UTF-8 character, or empty.
	std::string button1Shortcut;
	// Escape presses this button.
	int escapeButton = 0;
};

class AlertHandler {
public:
	virtual ~AlertHandler() = default;
	// Blocks until answered; returns the index of the pressed button.
	virtual int RunAlert(const AlertRequest& request) = 0;

	// Installs a handler (not owned) and returns the previous one; null
	// restores the default, which writes the alert to standard error and
	// answers 0.
	static AlertHandler* Install(AlertHandler* handler);
	static AlertHandler& Current();
};
