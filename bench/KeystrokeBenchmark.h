#pragma once

#include <string>
#include <vector>

// Keystroke to frame: a window director on a document (the headless window
// system, the shipped stylesheet), a caret at the end of its longest
// paragraph, and keys handed to the director as the window would hand them;
// each is timed from its delivery until the frame it caused has been drawn
// and copied to the window.
class KeystrokeBenchmark {
public:
	struct Result {
		std::string name;
		int width = 0;
		int height = 0;
		unsigned long paragraphBytes = 0;
		// Milliseconds per key, sorted.
		std::vector<double> typing;
		std::vector<double> returns;
		// Pixels each frame drew afresh, summed (the rest it moved or left).
		double typingPixels = 0;
		double returnPixels = 0;
	};

	// The platform must be installed, with the shipped stylesheets found.
	// The view is width x height pixels: a key's frame grows with its area.
	static Result Measure(const std::string& name, const std::string& bytes, int keys, int width, int height);
	static void Print(const std::vector<Result>& results, int keys);
};
