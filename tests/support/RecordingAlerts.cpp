/*
 * Takes over alert handling from construction to destruction, keeping each request and replying
 * with the oldest queued answer.
 */
#include "RecordingAlerts.h"

RecordingAlerts::RecordingAlerts() : previous(AlertHandler::Install(this))
{
}

RecordingAlerts::~RecordingAlerts()
{
	AlertHandler::Install(previous);
}

int RecordingAlerts::RunAlert(const AlertRequest& request)
{
	alerts.push_back(request);
	if (answers.empty())
		return 0;
	int answer = answers.front();
	answers.pop_front();
	return answer;
}
