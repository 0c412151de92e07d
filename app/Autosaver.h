#pragma once

#include "MessageCode.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class Window;

// Keeps recovery copies of unsaved documents (sources/RecoveryFolder). A
// window reports every message it handles; once it has been idle for the
// interval, it is sent writeCopy and answers by serialising its document,
// if that has unsaved changes, and handing the bytes here. The copies are
// written, and removed, on this object's own thread, in the order they
// were asked for, so that a window never waits for the disk.
class Autosaver {
public:
	// Sent to an idle window, with the "generation" it answers for.
	static constexpr uint32_t writeCopy = MessageCode("Asv!");

	// TARNWICK_AUTOSAVE_SECONDS (a decimal number, for tests), or 30.
	static std::chrono::milliseconds Interval();

	Autosaver();
	// Finishes the writes and removals asked for.
	~Autosaver();
	Autosaver(const Autosaver&) = delete;
	Autosaver& operator=(const Autosaver&) = delete;

	void Add(Window* window);
	// The window is going: nothing more is sent to it.
	void Remove(Window* window);
	// After every message but writeCopy: the window may have changed.
	void Touched(Window* window);
	// The window's answer to writeCopy: its copy under stem (the folder
	// and name RecoveryFolder gave), or none to write.
	void QueueWrite(Window* window, int64_t generation, const std::string& stem, const std::string& title,
	                const std::string& original, std::string xml);
	void QueueRemove(Window* window, int64_t generation, const std::string& stem);
	void Settled(Window* window, int64_t generation);
	// Waits until every window's latest state is in its copy (or found to
	// need none) and every write is done; false when the limit came first.
	bool WaitUntilCurrent(std::chrono::milliseconds limit);

private:
	struct Entry {
		int64_t generation = 0;
		int64_t settled = -1;
		int64_t asked = -1;
		std::chrono::steady_clock::time_point lastActivity;
	};
	struct Job {
		Window* window = nullptr;
		int64_t generation = 0;
		std::string stem;
		std::string title;
		std::string original;
		std::string xml;
		bool remove = false;
	};

	void Loop();
	void Run(const Job& job);
	void MarkSettled(Window* window, int64_t generation);
	bool IsCurrent() const;

	const std::chrono::milliseconds interval;
	std::mutex mutex;
	std::condition_variable changed;
	std::map<Window*, Entry> windows;
	std::deque<Job> jobs;
	bool writing = false;
	bool stopping = false;
	bool failureShown = false;
	std::thread thread;
};
