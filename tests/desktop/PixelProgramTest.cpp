/*
 * Checks for the tools the pixel tests need, starts the program, and takes images of its window
 * until a caller's condition holds, leaving the last reading in the fixture for the test to
 * measure further.
 */
#include "PixelProgramTest.h"

#include <chrono>
#include <cstdlib>
#include <thread>

void PixelProgramTest::SetUp()
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	if (system("command -v xwd >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "xwd is not installed";
}

std::string PixelProgramTest::Start(const std::string& path, const std::string& title)
{
	if (!StartOn({path}))
		return std::string();
	return FindShownWindow(title, std::chrono::seconds(15));
}

bool PixelProgramTest::WaitForPixels(const std::string& id, const std::function<bool(const WindowPixels&)>& wanted,
                                     const std::string& name)
{
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
	std::string image = files.File(name);
	// The limit is tested after a reading, so at least one image is taken.
	do {
		RunCommand("xwd -silent -id " + id + " -out '" + image + "' 2>/dev/null");
		problem = pixels.Read(image);
		if (problem.empty() && wanted(pixels))
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
	} while (std::chrono::steady_clock::now() < end);
	return false;
}
