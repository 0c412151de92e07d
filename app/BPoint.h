/*
 * A small value type with component-wise arithmetic, whose constexpr constructors let constants be
 * built at compile time.
 */
#pragma once

// A point of the drawing surface: two floats.
class BPoint {
public:
	constexpr BPoint() : x(0), y(0) {}
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
	BPoint& operator+=(const BPoint& other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}
	BPoint& operator-=(const BPoint& other)
	{
		x -= other.x;
		y -= other.y;
		return *this;
	}
	// Exact comparison, with no tolerance: results that differ only by rounding are unequal, and a
	// NaN coordinate makes a point unequal even to itself.
	bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const BPoint& other) const { return !(*this == other); }

	float x;
	float y;
};
