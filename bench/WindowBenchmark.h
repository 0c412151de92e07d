#pragma once

#include "foundation/string_slice.h"

#include <cstdint>
#include <string>
#include <vector>

class HeadlessPlatform;
class TarnwickWind;

// The editor's own window on a document file, on the headless window
// system: the application opens the file as the desktop would hand it over,
// and the benchmark plays the user (pointer moves, a scroll to the end)
// while it times what the window does.
class WindowBenchmark {
public:
	// What one run saw. Times in milliseconds unless named otherwise.
	struct Run {
		// From starting the application on the file until its first frame
		// was copied to the window and handed to the window system.
		double openToFirstFrame = 0;
		int viewWidth = 0, viewHeight = 0;
		// One whole-view frame as the director times it (draw into the
		// offscreen bitmap, copy to the window), median of the frames asked
		// for; and the pointer move that caused it, to the window idle.
		double drawAtTop = 0, copyAtTop = 0, eventAtTop = 0;
		double drawAtEnd = 0, copyAtEnd = 0, eventAtEnd = 0;
		// The animated scroll from the top to the last position.
		int scrollDistance = 0;
		int scrollFrames = 0;
		double scrollSeconds = 0;
		// The frame time the director measured last while scrolling, in
		// microseconds: what its step is adapted to.
		int64_t scrollFrameMicroseconds = 0;
		// The same scroll started by the End key, whose target lies half a
		// document beyond the end.
		int endKeyFrames = 0;
		double endKeySeconds = 0;
	};

	// The platform must be installed; the file's folder and the settings
	// folders are the caller's (the application writes its settings).
	WindowBenchmark(HeadlessPlatform& platform, std::string file, int framesPerPlace);

	// Opens the file, times, and closes the window again; throws
	// std::runtime_error with the reason when the window misbehaves.
	Run Measure();
	static void Print(const std::vector<Run>& runs, int framesPerPlace);

private:
	TarnwickWind* WaitForFirstFrame();
	// Pointer moves over the middle of the view, each drawing one frame.
	void TimeFrames(TarnwickWind* window, double* draw, double* copy, double* event);
	// Scrolls from where the window stands, to the last position or by the
	// key; returns the frames drawn.
	int ScrollAndWait(TarnwickWind* window, bool byKey, double* seconds, string_slice key = string_slice());

	HeadlessPlatform& platform;
	std::string file;
	int framesPerPlace;
};
