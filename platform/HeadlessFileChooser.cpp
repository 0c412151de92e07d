/*
 * Hands out queued answers first in, first out under one mutex; Run never waits for an answer, so
 * Answer has to come before the Run it is meant for.
 */
#include "HeadlessFileChooser.h"

std::vector<std::string> HeadlessFileChooser::Run(const FileChoice& choice)
{
	std::lock_guard<std::mutex> guard(mutex);
	std::vector<std::string> answer;
	if (!answers.empty()) {
		answer = std::move(answers.front());
		answers.pop_front();
	}
	// A save picks one name.
	if (choice.kind == FileChoice::Save && answer.size() > 1)
		answer.resize(1);
	// Recorded after trimming: three paths queued for a save appear here as one.
	requests.push_back({choice, answer});
	return answer;
}

void HeadlessFileChooser::Answer(std::vector<std::string> paths)
{
	std::lock_guard<std::mutex> guard(mutex);
	answers.push_back(std::move(paths));
}

std::vector<HeadlessFileChooser::Request> HeadlessFileChooser::Requests() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return requests;
}

size_t HeadlessFileChooser::Unused() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return answers.size();
}
