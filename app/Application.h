#pragma once

#include "BMessage.h"

#include <mutex>
#include <string>

// The application: one per program. Run hands the main thread to the
// window system's loop, which plays the application thread: files named
// at start-up arrive in one RefsReceived (paths under "refs"), then
// ReadyToRun is called.
class Application {
public:
	explicit Application(const std::string& signature);
	virtual ~Application();
	Application(const Application&) = delete;
	Application& operator=(const Application&) = delete;

	static Application* Current();

	// Returns the exit status once the loop ends.
	int Run(int argc, char** argv);
	// Ends the loop; callable from any thread.
	void Quit();
	void Lock() { lock.lock(); }
	void Unlock() { lock.unlock(); }
	int CountWindows() const;
	const std::string& Signature() const { return signature; }

	virtual void RefsReceived(BMessage* message) {}
	virtual void ReadyToRun() {}

private:
	std::string signature;
	std::recursive_mutex lock;
};
