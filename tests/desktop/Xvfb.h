#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

// A private X server for one test program: Xvfb on a display number it
// picks itself (-displayfd), with DISPLAY pointed at it. No window manager,
// no session bus.
class Xvfb {
public:
	Xvfb();
	~Xvfb();
	Xvfb(const Xvfb&) = delete;
	Xvfb& operator=(const Xvfb&) = delete;

	bool Running() const { return !display.empty(); }
	const std::string& Display() const { return display; }

private:
	pid_t pid = -1;
	std::string display;
};

// Runs a shell command (test helpers only: xdotool, xclip) and returns what
// it printed, whole.
std::string RunCommand(const std::string& command);

// The id of a shown window whose whole title matches (a regular
// expression), asked again until it shows or the limit passes; empty then.
std::string FindShownWindow(const std::string& title, std::chrono::milliseconds limit);
