#pragma once

#include <functional>

// The main thread runs the GTK loop and owns every native object. Other
// threads hand it work: Run waits for the work to be done, Post does not.
// The main thread itself never waits for another thread.
class MainThread {
public:
	// Called once, on the main thread.
	static void Adopt();
	static bool IsCurrent();
	static void SetLoopRunning(bool running);
	static bool LoopRunning();

	// Runs the work on the main thread and returns when it is done. Work
	// handed over after the loop has ended is dropped.
	static void Run(std::function<void()> work);
	static void Post(std::function<void()> work);
};
