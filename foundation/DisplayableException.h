#pragma once

// Base of the exceptions meant for the user: each knows how to show itself.
// Thrown by value and caught by reference; never deleted through the base.
class DisplayableException {
public:
	virtual void Display() const = 0;

protected:
	DisplayableException() = default;
	DisplayableException(const DisplayableException&) = default;
	DisplayableException& operator=(const DisplayableException&) = default;
	~DisplayableException() = default;
};
