/*
 * Answers alerts from a queue and logs each request with its answer. One mutex guards the script
 * and both logs, so one thread can run alerts while another queues answers, waits or takes copies
 * of the logs.
 */
#include "ScriptedAlerts.h"

#include <chrono>

[[maybe_unused]] static constexpr bool useAssertions = true;

int ScriptedAlerts::RunAlert(const AlertRequest& request)
{
	int answer;
	{
		std::lock_guard<std::mutex> guard(mutex);
		alerts.push_back(request);
		answer = defaultAnswer < 0 ? request.escapeButton : defaultAnswer;
		if (!answers.empty()) {
			answer = answers.front();
			answers.pop_front();
		}
		// A scripted index the alert has no button for is used up all the same and becomes Escape:
		// 2 is out of range for two buttons.
		if (answer < 0 || answer >= (int) request.buttons.size())
			answer = request.escapeButton;
		given.push_back(answer);
	}
	shown.notify_all();
	return answer;
}

void ScriptedAlerts::Answer(int index)
{
	std::lock_guard<std::mutex> guard(mutex);
	answers.push_back(index);
}

void ScriptedAlerts::SetDefaultAnswer(int index)
{
	std::lock_guard<std::mutex> guard(mutex);
	defaultAnswer = index;
}

std::vector<int> ScriptedAlerts::Answers() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return given;
}

std::vector<AlertRequest> ScriptedAlerts::Alerts() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return alerts;
}

bool ScriptedAlerts::WaitForAlerts(size_t count, int milliseconds) const
{
	std::unique_lock<std::mutex> guard(mutex);
	// Counts alerts since construction, so ones already shown satisfy the wait at once.
	return shown.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return alerts.size() >= count; });
}
