#pragma once

#include <cstddef>

// Where a parse puts the nodes of one document: blocks cut one after the
// other from chunks, with no free list to walk. A chunk lives as long as
// any node cut from it, so a node taken out of the document, moved into
// another one or kept by an undo step stays sound after the document is
// gone; a chunk goes back once its last node has died and the arena has let
// go of it. Under AddressSanitizer every block comes from operator new.
class NodeArena {
public:
	NodeArena() = default;
	NodeArena(const NodeArena&) = delete;
	NodeArena& operator=(const NodeArena&) = delete;
	~NodeArena() { LetGo(); }

	// size is at most NodePool::largestPooled.
	void* Allocate(size_t size)
	{
		size = (size + alignment - 1) & ~(alignment - 1);
		if (size <= (size_t) (limit - next)) {
			void* block = next;
			next += size;
			++cut;
			return block;
		}
		return AllocateSlowly(size);
	}

	static constexpr size_t alignment = 8;

private:
	void* AllocateSlowly(size_t size);
	// Gives up the chunk being cut from: it goes once its nodes have.
	void LetGo();

	void* chunk = nullptr;
	char* next = nullptr;
	char* limit = nullptr;
	size_t cut = 0;
};
