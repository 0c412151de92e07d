#pragma once

#include <functional>

class CompositeDisplayNode;

// One pass of laying a tree out in document order, a block at a time, that
// may stop before it is done: before the first block still to lay out
// whose top lies below a given y, or once a test says the time is up. The
// blocks it has not reached keep heights estimated from their text, so the
// document below stands roughly where it will be.
class IncrementalLayout {
public:
	// Stops before a block that starts below stopBelow, and after any block
	// once timeUp (when given) answers true.
	explicit IncrementalLayout(int stopBelow, std::function<bool()> timeUp = nullptr);

	// Whether to stop before laying out the block that starts at top.
	bool StopsBefore(int top);
	void BlockLaidOut() { laidOut++; }
	int BlocksLaidOut() const { return laidOut; }
	// Where the pass stopped: the top of the first block still to lay out.
	int StoppedAt() const { return stoppedAt; }

	// The height a leaf block not yet laid out is given: its lines of text
	// at an average character width of the font size, at the width, one
	// line at the least. Reading each block's own font and width would
	// cost much of what laying it out does.
	static int EstimatedHeight(CompositeDisplayNode* leaf, int width, int fontSize);

private:
	int stopBelow;
	std::function<bool()> timeUp;
	int laidOut = 0;
	int stoppedAt = 0;
	bool stopped = false;
};
