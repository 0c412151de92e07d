#pragma once

#include "foundation/AlertHandler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// Alerts without a screen: each is recorded and answered from a script of
// button indexes (once the script runs out, the default answer, or the
// Escape button when there is none). Safe to use from every window thread.
class ScriptedAlerts : public AlertHandler {
public:
	int RunAlert(const AlertRequest& request) override;

	void Answer(int index);
	// The answer of alerts the script does not reach; negative: Escape.
	void SetDefaultAnswer(int index);
	std::vector<AlertRequest> Alerts() const;
	// The button each recorded alert was answered with, in the same order.
	std::vector<int> Answers() const;
	// Waits until at least count alerts were shown; false on time-out.
	bool WaitForAlerts(size_t count, int milliseconds) const;

private:
	mutable std::mutex mutex;
	mutable std::condition_variable shown;
	std::deque<int> answers;
	int defaultAnswer = -1;
	std::vector<AlertRequest> alerts;
	std::vector<int> given;
};
