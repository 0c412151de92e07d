#pragma once

#include "app/FileChoice.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The file chooser without a display: each request takes the next answer
// the caller queued (paths, or none for Cancel), and is recorded with it.
// A request without an answer is cancelled.
class HeadlessFileChooser {
public:
	struct Request {
		FileChoice choice;
		std::vector<std::string> answer;
	};

	std::vector<std::string> Run(const FileChoice& choice);
	void Answer(std::vector<std::string> paths);
	std::vector<Request> Requests() const;
	// Answers queued that no request has taken yet.
	size_t Unused() const;

private:
	mutable std::mutex mutex;
	std::deque<std::vector<std::string>> answers;
	std::vector<Request> requests;
};
