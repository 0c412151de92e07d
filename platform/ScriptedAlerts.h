#pragma once

#include "foundation/AlertHandler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// Alerts without a screen: each is recorded and answered from a script of
// button indexes (the Escape button once the script runs out). Safe to use
// from every window thread.
class ScriptedAlerts : public AlertHandler {
public:
	int RunAlert(const AlertRequest& request) override;

	void Answer(int index);
	std::vector<AlertRequest> Alerts() const;
	// Waits until at least count alerts were shown; false on time-out.
	bool WaitForAlerts(size_t count, int milliseconds) const;

private:
	mutable std::mutex mutex;
	mutable std::condition_variable shown;
	std::deque<int> answers;
	std::vector<AlertRequest> alerts;
};
