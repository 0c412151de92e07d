#pragma once

// Counts calls of the global operator new in this test program, so that a
// test can check that an operation allocates nothing (or how often it does).
class AllocationCounter {
public:
	AllocationCounter() : start(Total()) {}
	// Allocations made since this counter was made.
	long Count() const { return Total() - start; }

	static long Total();

private:
	long start;
};
