#pragma once

#include "foundation/AlertHandler.h"

#include <deque>
#include <vector>

// Installs itself for its lifetime: records every alert and answers from a
// script (0 once the script runs out).
class RecordingAlerts : public AlertHandler {
public:
	RecordingAlerts();
	~RecordingAlerts() override;

	int RunAlert(const AlertRequest& request) override;
	void Answer(int index) { answers.push_back(index); }

	std::vector<AlertRequest> alerts;

private:
	std::deque<int> answers;
	AlertHandler* previous;
};
