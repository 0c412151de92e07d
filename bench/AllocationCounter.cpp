/*
 * Replaces the program's global new and delete with forms built on malloc and free that report to
 * the counter now alive. Without one, memory is handed out just the same and nothing is counted.
 * Bytes are summed as requested, and a free does not subtract them.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

AllocationCounter* current = nullptr;

void* Allocate(size_t size)
{
	// Noted before malloc runs, so a request that fails is counted too.
	AllocationCounter::NoteAllocation(size);
	// malloc(0) may return null, which would look like failure here; a request for 0 takes 1 byte
	// but adds 0 to the bytes.
	if (void* block = std::malloc(size ? size : 1))
		return block;
	throw std::bad_alloc();
}

void Free(void* block)
{
	// Deleting null is legal and releases nothing, so it is not counted.
	if (block)
		AllocationCounter::NoteFree();
	std::free(block);
}

}  // namespace

AllocationCounter::AllocationCounter()
{
	current = this;
}

AllocationCounter::~AllocationCounter()
{
	current = nullptr;
}

// The class's members are reached through the one live counter; the
// operators below run for every allocation of the program.
void AllocationCounter::NoteAllocation(size_t size)
{
	if (current) {
		++current->allocations;
		current->bytes += size;
	}
}

void AllocationCounter::NoteFree()
{
	// Blocks made before the counter count here too, so frees can exceed allocations.
	if (current)
		++current->frees;
}

void* operator new(size_t size)
{
	return Allocate(size);
}

void* operator new[](size_t size)
{
	return Allocate(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
	// Bypasses Allocate, whose throw would end the program in a noexcept function; failure is
	// returned as null.
	AllocationCounter::NoteAllocation(size);
	return std::malloc(size ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
	AllocationCounter::NoteAllocation(size);
	return std::malloc(size ? size : 1);
}

void operator delete(void* block) noexcept
{
	Free(block);
}

void operator delete[](void* block) noexcept
{
	Free(block);
}

void operator delete(void* block, size_t) noexcept
{
	Free(block);
}

void operator delete[](void* block, size_t) noexcept
{
	Free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
	// Runs when a constructor throws after a nothrow new.
	Free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
	Free(block);
}
