#pragma once

#include <cstddef>

// Where DOM nodes live. Parsing makes nodes by the hundred thousand, and
// every one used to be a trip through malloc; here each thread keeps a free
// list per size class and cuts new blocks from large chunks.
//
// A node may die on another thread than the one that made it: its block then
// joins the free list of the thread that deletes it, and blocks never go
// back to where they came from, nor to the system. A thread that ends hands
// its free blocks to a shared list that other threads draw on. Under
// AddressSanitizer every block comes from the ordinary allocator instead,
// so that use after free is still caught.
class NodePool {
public:
	static constexpr size_t granule = 8;
	static constexpr size_t largestPooled = 256;
	static constexpr size_t chunkSize = 64 * 1024;

	static void* Allocate(size_t size);
	// Takes pooled blocks and blocks of a NodeArena alike.
	static void Free(void* block, size_t size);

	// For NodeArena: a chunk to cut blocks from (next to limit), and giving
	// it up after cut blocks were taken, which frees it once they are dead.
	static void* NewArenaChunk(char*& next, char*& limit);
	static void LetGoOfArenaChunk(void* chunk, size_t cut);
	// Hands this thread's counted deaths of arena nodes over to their chunk,
	// so that an emptied chunk goes back now rather than at the next one.
	static void FlushReleases();

	// Blocks handed out on this thread so far, and the chunks it cut them
	// from (for the benchmark's count of what parsing allocates).
	static size_t ThreadBlocks();
	static size_t ThreadChunks();
	// False under AddressSanitizer, where blocks come from operator new.
	static bool Pooling();
};
