#pragma once

#include <cstddef>

// Counts the program's operator new and delete calls while a counter is
// alive (the bench replaces the global operators). Single-threaded use.
class AllocationCounter {
public:
	AllocationCounter();
	~AllocationCounter();
	AllocationCounter(const AllocationCounter&) = delete;
	AllocationCounter& operator=(const AllocationCounter&) = delete;

	size_t Allocations() const { return allocations; }
	size_t Bytes() const { return bytes; }
	size_t Frees() const { return frees; }

	// Called by the replaced operators.
	static void NoteAllocation(size_t size);
	static void NoteFree();

private:
	size_t allocations = 0;
	size_t bytes = 0;
	size_t frees = 0;
};
