#pragma once

#include "ProgramEnvironment.h"
#include "WindowPixels.h"

#include <functional>
#include <string>

// The program on one document on a private X server, its window's pixels
// read back with xwd: skipped where there is no Xvfb or no xwd.
class PixelProgramTest : public ProgramTest {
protected:
	void SetUp() override;

	// Starts the program on one page and answers its window's id, or empty.
	std::string Start(const std::string& path, const std::string& title);
	// Reads the window's pixels again until the test says they are what it
	// waits for, or the limit has passed; the last reading stays in pixels
	// (its image in the test's folder under the name), what kept it from
	// being read in problem.
	bool WaitForPixels(const std::string& id, const std::function<bool(const WindowPixels&)>& wanted,
	                   const std::string& name = "window.xwd");

	WindowPixels pixels;
	std::string problem;
};
