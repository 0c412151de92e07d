#pragma once

// Picks and installs the window system at start-up: the headless one when
// the arguments hold "--headless" (which is removed from them) or
// TARNWICK_HEADLESS=1 is set, else the desktop. Installs its alerts too.
// Returns false, with a message on standard error, when the desktop cannot
// be reached.
class PlatformChoice {
public:
	static bool Install(int* argc, char*** argv);
	static bool IsHeadless();
};
