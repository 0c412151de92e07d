/*
 * One thread both watches windows for idleness and carries out the queued disk jobs. Touched
 * raises a window's generation; after the interval, Loop posts writeCopy with that number, and the
 * answer comes back through QueueWrite, QueueRemove or Settled. A window is up to date once its
 * settled number reaches its generation. The mutex guards the windows, the queue and the flags,
 * and is released while a job runs.
 */
#include "Autosaver.h"

#include "BMessage.h"
#include "Window.h"
#include "foundation/Error.h"
#include "foundation/OSException.h"
#include "sources/RecoveryFolder.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::chrono::milliseconds defaultInterval(30000);
// However long the interval, windows are looked at this often at least.
constexpr std::chrono::milliseconds longestNap(1000);

}  // namespace

std::chrono::milliseconds Autosaver::Interval()
{
	const char* value = getenv("TARNWICK_AUTOSAVE_SECONDS");
	if (!value || !*value)
		return defaultInterval;
	char* end = nullptr;
	double seconds = strtod(value, &end);
	// The whole value must be a number above 0 and up to 86400: "5s", "0" and "90000" all give the
	// default. "0.5" gives 500 ms, and "0.0004" would round down to 0, so it is raised to 1 ms.
	if (*end != '\0' || !(seconds > 0) || seconds > 86400)
		return defaultInterval;
	return std::max(std::chrono::milliseconds(1), std::chrono::milliseconds((long long) (seconds * 1000)));
}

Autosaver::Autosaver() : interval(Interval())
{
	// The thread is the last member declared, so everything Loop uses is already built when it
	// starts.
	thread = std::thread([this] { Loop(); });
}

Autosaver::~Autosaver()
{
	{
		std::lock_guard<std::mutex> guard(mutex);
		stopping = true;
	}
	changed.notify_all();
	thread.join();
}

void Autosaver::Add(Window* window)
{
	std::lock_guard<std::mutex> guard(mutex);
	// A new entry has generation 0 and settled -1, so the window is asked once after the interval
	// even if it is never touched.
	windows[window].lastActivity = std::chrono::steady_clock::now();
	changed.notify_all();
}

void Autosaver::Remove(Window* window)
{
	std::lock_guard<std::mutex> guard(mutex);
	windows.erase(window);
	changed.notify_all();
}

void Autosaver::Touched(Window* window)
{
	std::lock_guard<std::mutex> guard(mutex);
	auto entry = windows.find(window);
	if (entry == windows.end())
		return;
	// An answer still under way for the old generation no longer settles the window, which will be
	// asked again.
	++entry->second.generation;
	entry->second.lastActivity = std::chrono::steady_clock::now();
	changed.notify_all();
}

void Autosaver::QueueWrite(Window* window, int64_t generation, const std::string& stem, const std::string& title,
                           const std::string& original, std::string xml)
{
	std::lock_guard<std::mutex> guard(mutex);
	jobs.push_back({window, generation, stem, title, original, std::move(xml), false});
	changed.notify_all();
}

void Autosaver::QueueRemove(Window* window, int64_t generation, const std::string& stem)
{
	std::lock_guard<std::mutex> guard(mutex);
	jobs.push_back({window, generation, stem, {}, {}, {}, true});
	changed.notify_all();
}

void Autosaver::Settled(Window* window, int64_t generation)
{
	std::lock_guard<std::mutex> guard(mutex);
	MarkSettled(window, generation);
}

void Autosaver::MarkSettled(Window* window, int64_t generation)
{
	auto entry = windows.find(window);
	if (entry != windows.end())
		entry->second.settled = std::max(entry->second.settled, generation);
	changed.notify_all();
}

bool Autosaver::IsCurrent() const
{
	// A job being written has already left the queue, so writing has to be checked as well.
	if (!jobs.empty() || writing)
		return false;
	return std::all_of(windows.begin(), windows.end(),
	                   [](const auto& entry) { return entry.second.settled >= entry.second.generation; });
}

bool Autosaver::WaitUntilCurrent(std::chrono::milliseconds limit)
{
	std::unique_lock<std::mutex> lock(mutex);
	return changed.wait_for(lock, limit, [this] { return IsCurrent(); });
}

void Autosaver::Loop()
{
	std::unique_lock<std::mutex> lock(mutex);
	for (;;) {
		// Jobs come before the stopping check, so the destructor's join waits until the queue is
		// empty.
		if (!jobs.empty()) {
			Job job = std::move(jobs.front());
			jobs.pop_front();
			writing = true;
			lock.unlock();
			Run(job);
			// Freed before the lock is taken again: a window reports every
			// key under it.
			job.xml = std::string();
			lock.lock();
			writing = false;
			// Run catches an OSException from a write, so a failed write settles its generation
			// too and is not retried until the window is touched again.
			MarkSettled(job.window, job.generation);
			continue;
		}
		if (stopping)
			return;
		auto now = std::chrono::steady_clock::now();
		auto next = now + longestNap;
		for (auto& [window, entry] : windows) {
			// Skips windows that are up to date or already asked about this generation, so each
			// generation is posted at most once.
			if (entry.settled >= entry.generation || entry.asked >= entry.generation)
				continue;
			auto due = entry.lastActivity + interval;
			if (due <= now) {
				BMessage ask(writeCopy);
				ask.AddInt64("generation", entry.generation);
				entry.asked = entry.generation;
				if (!Window::PostIfOpen(window, ask))
					entry.settled = entry.generation;
			}
			else
				next = std::min(next, due);
		}
		// Sleeps with the mutex released until something changes, the earliest window falls due or
		// longestNap has passed.
		changed.wait_until(lock, next);
	}
}

void Autosaver::Run(const Job& job)
{
	if (job.remove) {
		RecoveryFolder::Remove(job.stem);
		return;
	}
	try {
		RecoveryFolder::Write(job.stem, job.title, job.original, job.xml);
	}
	catch (const OSException& error) {
		// Once: the same disk would fail every interval.
		bool shown;
		{
			// Run is called without the mutex, so it is taken here for the flag and released
			// before the error is shown.
			std::lock_guard<std::mutex> guard(mutex);
			shown = failureShown;
			failureShown = true;
		}
		if (!shown) {
			std::string text =
				"Tarnwick couldn't keep a recovery copy of \u201c" + job.title +
				"\u201d, so a crash could lose its unsaved changes: " + std::string(error.Text().c_str()) +
				" Save your work to keep it safe.";
			Error::ShowError(text.c_str());
		}
	}
}
