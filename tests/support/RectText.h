#pragma once

#include "app/Rectangle.h"

#include <sstream>
#include <string>

// A rectangle as "left,top,right,bottom", for comparing bounds as text.
inline std::string RectText(const Rectangle& r)
{
	std::ostringstream out;
	out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
	return out.str();
}
