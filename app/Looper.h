#pragma once

#include "BMessage.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A thread with a queue of messages and a lock that nests. The thread holds
// the lock while it handles each message. Once started, the looper ends on
// its own thread: Quit there finishes the current message, calls Finished
// and deletes the object.
class Looper {
public:
	explicit Looper(const std::string& name);
	virtual ~Looper();
	Looper(const Looper&) = delete;
	Looper& operator=(const Looper&) = delete;

	// Queues a copy; callable from any thread.
	void PostMessage(const BMessage& message);
	void PostMessage(uint32_t what) { PostMessage(BMessage(what)); }

	void Lock();
	void Unlock();
	// True when the calling thread holds the lock.
	bool IsLocked() const;
	bool IsLooperThread() const { return std::this_thread::get_id() == threadId.load(); }
	bool IsRunning() const { return running.load(); }

	// The message being handled, or null.
	BMessage* CurrentMessage() const { return current; }
	// Removes every queued message the test accepts; returns how many.
	int RemoveQueued(const std::function<bool(const BMessage&)>& test);
	int CountQueued() const;
	// Blocks until the queue is empty and no message is being handled. Not
	// for a looper that may quit meanwhile.
	void WaitUntilIdle();
	// Nothing queued, nothing being handled, and not ending: a looper that
	// is on its way out counts as busy until it has gone.
	bool IsIdle() const;

	// On the looper's thread: stop after this message. Elsewhere: queue a
	// request to stop. A looper that never ran is deleted at once.
	void Quit();
	// Queues a request to stop, from any thread, however far the looper
	// has got (a looper that never ran is left alone).
	void PostStop() { PostMessage(stopCode); }
	const std::string& Name() const { return name; }

protected:
	// Starts the thread (once).
	void Run();
	virtual void DispatchMessage(BMessage* message) = 0;
	// The thread's last act before the object is deleted, with the lock
	// not held.
	virtual void Finished() {}

private:
	static constexpr uint32_t stopCode = 0x5f535450;  // "_STP"
	void Loop();

	std::string name;
	std::recursive_mutex lock;
	std::atomic<std::thread::id> owner{};
	int lockDepth = 0;

	mutable std::mutex queueMutex;
	std::condition_variable queueChanged;
	std::condition_variable idleChanged;
	std::deque<BMessage> queue;
	bool handling = false;
	bool stopping = false;

	BMessage* current = nullptr;
	std::atomic<bool> running{false};
	std::atomic<std::thread::id> threadId{};
	std::thread thread;
};
