#pragma once

#include <string>
#include <vector>

// Runs a mail or news transport (sendmail, inews) as its own program: the
// words are its argv, the program found on PATH or in the system folders
// (/usr/sbin, /sbin, /usr/lib), never handed to a shell; the text goes
// to its standard input. What it prints is kept for the user to read when
// it fails.
class TransportCommand {
public:
	// How long a transport may take before it is stopped.
	static constexpr int timeLimitSeconds = 120;

	explicit TransportCommand(std::vector<std::string> argv);

	// True when the program ran and exited with status 0. Otherwise
	// ErrorText says why, in its own words where it gave any.
	bool Run(const std::string& input);
	const std::string& ErrorText() const { return errorText; }

private:
	std::vector<std::string> argv;
	std::string errorText;
};
