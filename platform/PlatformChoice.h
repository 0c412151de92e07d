#pragma once

// Picks the window system at start-up: the headless one when the arguments
// hold "--headless" or TARNWICK_HEADLESS=1 is set, else the desktop.
class PlatformChoice {
public:
	// Removes "--headless" from the arguments; true when it was there or
	// the environment asks for the headless window system.
	static bool TakeHeadlessFlag(int* argc, char*** argv);
	// Installs the chosen window system and its alerts, once. The desktop
	// also takes GTK's own options from the arguments. False when the
	// desktop's display cannot be opened (nothing is installed then).
	static bool Install(bool headless, int* argc, char*** argv);
	static bool IsHeadless();
};
