#pragma once

#include "Canvas.h"

#include <string>

// Pages the platform prints or writes as PDF, each drawn by the program
// onto a canvas the platform makes for it. Paper sizes are in points; the
// canvases measure in the job's own unit.
class PrintJob {
public:
	virtual ~PrintJob() = default;

	// Lays the pages out for paper of this size; answers how many there are.
	virtual int Paginate(double paperWidth, double paperHeight) = 0;
	// How many points one unit of the canvases is.
	virtual double UnitInPoints() = 0;
	// Draws page index (0 the first) of the last pagination onto a canvas
	// the size of the paper in units, its origin the paper's top left
	// corner.
	virtual void DrawPage(int index, Canvas& canvas) = 0;
	// What the print dialog and the PDF's title call the job.
	virtual std::string Title() = 0;
};
