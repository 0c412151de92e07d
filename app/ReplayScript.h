#pragma once

#include "ReplayStep.h"

#include <string>
#include <vector>

// A replay script read whole before anything runs: one step a line, "#"
// lines and blank lines skipped. Every line that cannot be played is
// reported with its number, and then nothing of the script is played.
class ReplayScript {
public:
	// One step of an element path: the N-th child element of that name.
	struct ElementPathStep {
		std::string name;
		int index = 1;
	};

	// Reads "body/div[2]/p" (steps below the root element, N from 1).
	static bool ParseElementPath(const std::string& path, std::vector<ElementPathStep>* steps, std::string* error);

	// False when any line is bad; Errors() says which and why.
	bool Parse(const std::string& text);

	const std::vector<ReplayStep>& Steps() const { return steps; }
	// "LINE: reason", one for each bad line, in order.
	const std::vector<std::string>& Errors() const { return errors; }

private:
	bool ParseLine(const std::string& line, ReplayStep* step, std::string* error);
	bool ParsePointer(const std::vector<std::string>& words, ReplayStep* step, std::string* error);
	// Modifiers, "clicks N" and "button NAME" from words[first] on.
	// The words from first on are modifier keys only (held while a move or
	// a release plays); they replace the step's modifiers.
	static bool HeldKeysOnly(const std::vector<std::string>& words, size_t first, ReplayStep* step);
	bool ParsePointerOptions(const std::vector<std::string>& words, size_t first, const std::string& usage,
	                         ReplayStep* step, std::string* error);
	// The "-text" and "-block" forms of press, click, move and release.
	bool ParseAddressed(const std::string& line, ReplayStep* step, std::string* error);
	// What the order of the steps forbids: a button held across steps that
	// need the window at rest, and anything after "quit".
	void CheckOrder();
	void Refuse(int line, const std::string& reason);

	std::vector<ReplayStep> steps;
	std::vector<std::string> errors;
};
