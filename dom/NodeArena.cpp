/*
 * Starts a new chunk when the current one is too full, giving up its unused tail. The pool
 * receives the count of blocks cut, so it can tell when the last has died.
 */
#include "NodeArena.h"

#include "NodePool.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void* NodeArena::AllocateSlowly(size_t size)
{
	if (!NodePool::Pooling())
		return NodePool::Allocate(size);
	LetGo();
	chunk = NodePool::NewArenaChunk(next, limit);
	void* block = next;
	next += size;
	cut = 1;
	return block;
}

void NodeArena::LetGo()
{
	if (!chunk)
		return;
	NodePool::LetGoOfArenaChunk(chunk, cut);
	chunk = nullptr;
	next = limit = nullptr;
	cut = 0;
}
