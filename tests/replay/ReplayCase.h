#pragma once

#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

// One replay case: a folder holding a script ("script"), the files it
// works on, optionally "args" (the files to open, one a line) and
// "expected/". Run copies the folder (without "expected/") into a fresh
// temporary one and plays the script there with the real program, HOME and
// the XDG folders pointed at another temporary folder. Differences then
// compares what the run left with "expected/":
// - "stdout", "stderr": what the program printed (stdout must match even
//   when absent: then nothing may be printed);
// - "status": the exit status (0 when absent);
// - "same", "different": lines "A B" naming two files of the copy that
//   must be byte for byte the same, or must differ (shots of one view);
// - any other file: the file of that name in the copy after the run, byte
//   for byte; a PNG by its size in pixels, since its pixels depend on the
//   fonts installed. "Documents/NAME" is a new document saved as NAME in
//   the documents folder of the run's home, copied into the copy.
// In expected texts "@DIR@" stands for the folder the case ran in and
// "@HOME@" for its home. Outgoing messages the run saved are copied into
// "outbox/mail/" and "outbox/news/" of the copy; in their names, their
// texts and what the program printed, a save's time stamp reads " @TIME@"
// and a message date "@DATE@".
class ReplayCase {
public:
	explicit ReplayCase(std::string folder);

	// Plays the script once; false with the reason when the program could
	// not be run at all.
	bool Run(const std::string& program, std::string* problem);
	// One line for each way the run differs from "expected/"; empty when
	// it matches.
	std::vector<std::string> Differences() const;
	// Writes what the run printed and left over the files "expected/"
	// already names (a PNG only when its size changed), so that an
	// intended change shows as a diff of the case; returns the names of the
	// files it changed. "same", "different" and files the run did not make
	// stay as they are.
	std::vector<std::string> Rebaseline() const;

	const std::string& WorkFolder() const { return work->Path(); }
	const std::string& Out() const { return out; }
	const std::string& Err() const { return err; }
	int Status() const { return status; }

private:
	std::string Expected(const std::string& text) const;

	std::string folder;
	std::unique_ptr<TempFolder> work;
	std::string out;
	std::string err;
	int status = -1;
};
