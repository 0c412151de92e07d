#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Replacing the global operators counts every allocation of the program,
// the library's included. The tests run on one thread.
static long allocations = 0;

long AllocationCounter::Total()
{
	return allocations;
}

static void* CountedAllocate(std::size_t size)
{
	++allocations;
	if (void* p = std::malloc(size ? size : 1))
		return p;
	throw std::bad_alloc();
}

void* operator new(std::size_t size)
{
	return CountedAllocate(size);
}

void* operator new[](std::size_t size)
{
	return CountedAllocate(size);
}

void operator delete(void* p) noexcept
{
	std::free(p);
}

void operator delete[](void* p) noexcept
{
	std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
	std::free(p);
}
