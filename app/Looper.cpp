#include "Looper.h"

#include "foundation/Error.h"
#include "foundation/InternalException.h"

#include <exception>

[[maybe_unused]] static constexpr bool useAssertions = true;

Looper::Looper(const std::string& name) : name(name)
{
}

Looper::~Looper()
{
	if (thread.joinable()) {
		if (IsLooperThread()) {
			thread.detach();
		}
		else {
			// Deleted from outside while running: stop the loop first.
			{
				std::lock_guard<std::mutex> guard(queueMutex);
				stopping = true;
			}
			queueChanged.notify_all();
			thread.join();
		}
	}
}

void Looper::PostMessage(const BMessage& message)
{
	// Notified under the lock: once it is released the looper may handle
	// the message, quit and be gone.
	std::lock_guard<std::mutex> guard(queueMutex);
	queue.push_back(message);
	queueChanged.notify_one();
}

void Looper::Lock()
{
	lock.lock();
	owner.store(std::this_thread::get_id());
	++lockDepth;
}

void Looper::Unlock()
{
	if (useAssertions && !IsLocked())
		throw InternalException("Looper::Unlock: The calling thread does not hold the lock.");
	if (--lockDepth == 0)
		owner.store(std::thread::id());
	lock.unlock();
}

bool Looper::IsLocked() const
{
	return owner.load() == std::this_thread::get_id();
}

int Looper::RemoveQueued(const std::function<bool(const BMessage&)>& test)
{
	std::lock_guard<std::mutex> guard(queueMutex);
	int removed = 0;
	for (auto it = queue.begin(); it != queue.end();) {
		if (it->what != stopCode && test(*it)) {
			it = queue.erase(it);
			++removed;
		}
		else {
			++it;
		}
	}
	if (queue.empty() && !handling)
		idleChanged.notify_all();
	return removed;
}

int Looper::CountQueued() const
{
	std::lock_guard<std::mutex> guard(queueMutex);
	return (int) queue.size();
}

void Looper::WaitUntilIdle()
{
	std::unique_lock<std::mutex> guard(queueMutex);
	idleChanged.wait(guard, [this] { return queue.empty() && !handling; });
}

bool Looper::IsIdle() const
{
	std::lock_guard<std::mutex> guard(queueMutex);
	return queue.empty() && !handling && !stopping;
}

void Looper::Quit()
{
	if (!running.load()) {
		// Never started: nothing runs on it, so it ends here.
		Finished();
		delete this;
		return;
	}
	if (IsLooperThread()) {
		std::lock_guard<std::mutex> guard(queueMutex);
		stopping = true;
		return;
	}
	PostMessage(stopCode);
}

void Looper::Run()
{
	if (running.exchange(true))
		return;
	thread = std::thread([this] { Loop(); });
	threadId.store(thread.get_id());
}

void Looper::Loop()
{
	// The starter stores the id too; the loop must not depend on who wins.
	threadId.store(std::this_thread::get_id());
	for (;;) {
		BMessage message;
		{
			std::unique_lock<std::mutex> guard(queueMutex);
			queueChanged.wait(guard, [this] { return stopping || !queue.empty(); });
			if (stopping)
				break;
			message = std::move(queue.front());
			queue.pop_front();
			if (message.what == stopCode) {
				stopping = true;
				break;
			}
			handling = true;
		}
		Lock();
		current = &message;
		try {
			DispatchMessage(&message);
		}
		catch (const DisplayableException& e) {
			// One that escaped every handler: shown, and the message
			// abandoned; the thread goes on.
			e.Display();
		}
		catch (const std::exception& e) {
			Error::ShowError(e.what());
		}
		current = nullptr;
		Unlock();
		{
			std::lock_guard<std::mutex> guard(queueMutex);
			handling = false;
			if (queue.empty())
				idleChanged.notify_all();
			if (stopping)
				break;
		}
	}
	{
		std::lock_guard<std::mutex> guard(queueMutex);
		handling = false;
		stopping = true;
	}
	Finished();
	running.store(false);
	delete this;
}
