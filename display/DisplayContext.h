#pragma once

class DisplayDirector;

// What every walk of the display tree carries: the director.
struct DisplayContext {
	explicit DisplayContext(DisplayDirector* director) : director(director) {}

	DisplayDirector* director;
};
