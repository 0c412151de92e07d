/*
 * Passes work from other threads to the GLib main context, either waiting for it or not. Adopt has
 * to come first, since the stored thread id decides whether Run calls the work directly. Once
 * SetLoopRunning(false) has been called, loopEnded stays set, and new work from other threads is
 * dropped.
 */
#include "MainThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <glib.h>
#include <memory>
#include <mutex>
#include <thread>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

std::atomic<std::thread::id> mainThread{};
std::atomic<bool> loopRunning{false};
std::atomic<bool> loopEnded{false};

// Shared by the waiting caller and the GLib source, each with its own reference, so it outlives
// whichever lets go first.
struct Job {
	std::function<void()> work;
	std::mutex mutex;
	std::condition_variable doneChanged;
	bool done = false;
};

gboolean RunJob(gpointer data)
{
	auto job = *static_cast<std::shared_ptr<Job>*>(data);
	job->work();
	{
		// Setting done under the mutex keeps the notification from falling between the waiter's
		// test and its sleep.
		std::lock_guard<std::mutex> guard(job->mutex);
		job->done = true;
	}
	job->doneChanged.notify_all();
	return G_SOURCE_REMOVE;
}

void DropJob(gpointer data)
{
	delete static_cast<std::shared_ptr<Job>*>(data);
}

gboolean RunPosted(gpointer data)
{
	(*static_cast<std::function<void()>*>(data))();
	return G_SOURCE_REMOVE;
}

void DropPosted(gpointer data)
{
	delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void MainThread::Adopt()
{
	mainThread.store(std::this_thread::get_id());
}

bool MainThread::IsCurrent()
{
	return std::this_thread::get_id() == mainThread.load();
}

void MainThread::SetLoopRunning(bool running)
{
	loopRunning.store(running);
	if (!running)
		loopEnded.store(true);
}

bool MainThread::LoopRunning()
{
	return loopRunning.load();
}

void MainThread::Run(std::function<void()> work)
{
	// Waiting here would block the very thread that has to do the work.
	if (IsCurrent()) {
		work();
		return;
	}
	if (loopEnded.load())
		return;
	auto job = std::make_shared<Job>();
	job->work = std::move(work);
	g_main_context_invoke_full(nullptr, G_PRIORITY_HIGH, RunJob, new std::shared_ptr<Job>(job), DropJob);
	std::unique_lock<std::mutex> guard(job->mutex);
	while (!job->done) {
		// A loop that ends meanwhile will never do the work.
		if (job->doneChanged.wait_for(guard, std::chrono::milliseconds(100), [&] { return job->done; }))
			break;
		if (loopEnded.load())
			return;
	}
}

void MainThread::Post(std::function<void()> work)
{
	if (loopEnded.load())
		return;
	// Runs at a lower priority than jobs from Run, so a later Run can overtake work still queued
	// here. GLib calls the work before returning if the calling thread already owns the context.
	g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, RunPosted, new std::function<void()>(std::move(work)),
	                           DropPosted);
}
