#include "NodePool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

#if defined(__SANITIZE_ADDRESS__)
#define NODE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NODE_POOL_OFF 1
#endif
#endif

namespace {

constexpr size_t classCount = NodePool::largestPooled / NodePool::granule;

struct FreeBlock {
	FreeBlock* next;
};

// At the start of every chunk, which is aligned to its size, so that a
// block finds its chunk by its address alone. A pool chunk's blocks go
// back to free lists; an arena chunk counts the nodes alive in it, plus a
// bias while its arena still cuts from it, and goes when that reaches 0.
struct ChunkHeader {
	std::atomic<long> live;
	bool fromArena;
};

constexpr size_t headerSize = 16;
static_assert(sizeof(ChunkHeader) <= headerSize);
constexpr long arenaBias = 1L << 40;

// Free blocks of one size, first in first out: a tree is deleted in about
// the order it was built, so the next parse reuses memory in that order
// too and walks it forward, which the cache prefetches well.
struct FreeList {
	FreeBlock* head;
	FreeBlock* tail;

	FreeBlock* Pop()
	{
		FreeBlock* block = head;
		if (block) {
			head = block->next;
			if (!head)
				tail = nullptr;
		}
		return block;
	}
	void Push(void* memory)
	{
		FreeBlock* block = static_cast<FreeBlock*>(memory);
		block->next = nullptr;
		if (tail)
			tail->next = block;
		else
			head = block;
		tail = block;
	}
	// Moves every block of the other list to the end of this one.
	void Take(FreeList& other)
	{
		if (!other.head)
			return;
		if (tail)
			tail->next = other.head;
		else
			head = other.head;
		tail = other.tail;
		other.head = other.tail = nullptr;
	}
};

// Trivially destructible, so reaching it costs no guard on the fast path;
// the Reaper below hands its blocks on when the thread ends.
struct ThreadPool {
	FreeList lists[classCount];
	char* next;
	char* limit;
	size_t blocks;
	size_t chunks;
	// Deaths of arena nodes not yet taken off their chunk's count: a tree
	// dies mostly chunk by chunk, so they are counted here and handed over
	// in one step per chunk.
	ChunkHeader* releaseChunk;
	long releaseCount;
	bool armed;
	bool ended;
};

thread_local ThreadPool pool;

}  // namespace

#ifndef NODE_POOL_OFF

namespace {

size_t ClassOf(size_t size)
{
	return (size + NodePool::granule - 1) / NodePool::granule - 1;
}

size_t ClassSize(size_t sizeClass)
{
	return (sizeClass + 1) * NodePool::granule;
}

// Blocks left by threads that ended. Never destroyed: nodes may die
// during exit, after every static object is gone.
struct SharedPool {
	std::mutex mutex;
	FreeList lists[classCount] = {};
	char* next = nullptr;
	char* limit = nullptr;
};

SharedPool& Shared()
{
	static SharedPool* shared = new SharedPool;
	return *shared;
}

ChunkHeader* HeaderOf(void* block)
{
	return reinterpret_cast<ChunkHeader*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t) (NodePool::chunkSize - 1));
}

// Chunks are cut from mappings of 8 MB, each chunk faulted in as a whole
// when it is first handed out: a fresh process's first parse is otherwise
// mostly page faults. (Huge pages fault fewer still, and halve a large
// first parse, but with them one parse in four or so stalled for a tenth
// of a second or more.) A chunk
// whose nodes have all died is kept for the next one up to a limit; beyond
// it its pages go back to the system (the addresses stay, for reuse).
class ChunkSource {
public:
	static constexpr size_t regionSize = 8 * 1024 * 1024;
	static constexpr size_t keptFree = 128 * 1024 * 1024 / NodePool::chunkSize;

	void* Take()
	{
		std::lock_guard<std::mutex> lock(mutex);
		if (FreeBlock* chunk = kept) {
			kept = chunk->next;
			--keptCount;
			return chunk;
		}
		void* chunk = dropped;
		if (dropped)
			dropped = dropped->next;
		else {
			if (next == limit)
				MapRegion();
			chunk = next;
			next += NodePool::chunkSize;
		}
		// All its pages at once rather than a fault for each (kernels
		// without this fault them in as they are touched).
		madvise(chunk, NodePool::chunkSize, MADV_POPULATE_WRITE);
		return chunk;
	}

	void GiveBack(void* chunk)
	{
		std::lock_guard<std::mutex> lock(mutex);
		FreeBlock* block = static_cast<FreeBlock*>(chunk);
		if (keptCount < keptFree) {
			block->next = kept;
			kept = block;
			++keptCount;
			return;
		}
		// The first page keeps the link.
		static const size_t pageSize = (size_t) sysconf(_SC_PAGESIZE);
		madvise(static_cast<char*>(chunk) + pageSize, NodePool::chunkSize - pageSize, MADV_DONTNEED);
		block->next = dropped;
		dropped = block;
	}

private:
	void MapRegion()
	{
		// Chunks must be aligned to their size: map one chunk more than a
		// region and use the aligned part. What lies outside it is never
		// touched and so costs no memory, and not unmapping it spares the
		// flush of every processor's address cache that an unmap costs.
		size_t length = regionSize + NodePool::chunkSize;
		void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (mapped == MAP_FAILED)
			throw std::bad_alloc();
		uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
		uintptr_t aligned = (start + NodePool::chunkSize - 1) & ~(uintptr_t) (NodePool::chunkSize - 1);
		next = reinterpret_cast<char*>(aligned);
		limit = next + regionSize;
	}

	std::mutex mutex;
	FreeBlock* kept = nullptr;  // with their pages
	size_t keptCount = 0;
	FreeBlock* dropped = nullptr;  // their pages given back

	char* next = nullptr;
	char* limit = nullptr;
};

// Never destroyed: nodes may die during exit, after every static object.
ChunkSource& Chunks()
{
	static ChunkSource* source = new ChunkSource;
	return *source;
}

ChunkHeader* NewChunk(bool fromArena)
{
	void* memory = Chunks().Take();
	++pool.chunks;
	return new (memory) ChunkHeader{{fromArena ? arenaBias : 0}, fromArena};
}

void ReleaseNow(ChunkHeader* header, long count)
{
	if (header->live.fetch_sub(count, std::memory_order_acq_rel) == count) {
		header->~ChunkHeader();
		Chunks().GiveBack(header);
	}
}

void FlushPending()
{
	if (pool.releaseChunk) {
		ReleaseNow(pool.releaseChunk, pool.releaseCount);
		pool.releaseChunk = nullptr;
		pool.releaseCount = 0;
	}
}

struct Reaper {
	Reaper() { pool.armed = true; }
	~Reaper()
	{
		FlushPending();
		SharedPool& shared = Shared();
		std::lock_guard<std::mutex> lock(shared.mutex);
		for (size_t c = 0; c < classCount; ++c)
			shared.lists[c].Take(pool.lists[c]);
		// What is left of the last chunk is given up: less than 64 KB a thread.
		pool.next = pool.limit = nullptr;
		pool.ended = true;
	}
};

void Arm()
{
	thread_local Reaper reaper;
}

// Once this thread's pool is gone (during its exit), blocks come from and
// go to the shared lists.
void* AllocateAfterEnd(size_t sizeClass)
{
	SharedPool& shared = Shared();
	{
		std::lock_guard<std::mutex> lock(shared.mutex);
		if (FreeBlock* block = shared.lists[sizeClass].Pop())
			return block;
	}
	size_t size = ClassSize(sizeClass);
	std::lock_guard<std::mutex> lock(shared.mutex);
	if ((size_t) (shared.limit - shared.next) < size) {
		shared.next = reinterpret_cast<char*>(NewChunk(false)) + headerSize;
		shared.limit = shared.next + NodePool::chunkSize - headerSize;
	}
	void* block = shared.next;
	shared.next += size;
	return block;
}

void FreeAfterEnd(void* block, size_t sizeClass)
{
	SharedPool& shared = Shared();
	std::lock_guard<std::mutex> lock(shared.mutex);
	shared.lists[sizeClass].Push(block);
}

void ReleaseArenaBlock(ChunkHeader* header)
{
	if (header == pool.releaseChunk) {
		++pool.releaseCount;
		return;
	}
	if (!pool.armed)
		Arm();
	if (pool.ended) {
		ReleaseNow(header, 1);
		return;
	}
	FlushPending();
	pool.releaseChunk = header;
	pool.releaseCount = 1;
}

void* AllocateSlowly(size_t sizeClass)
{
	if (!pool.armed)
		Arm();
	if (pool.ended)
		return AllocateAfterEnd(sizeClass);
	// Take over what ended threads left of this class, all at once.
	{
		SharedPool& shared = Shared();
		std::lock_guard<std::mutex> lock(shared.mutex);
		pool.lists[sizeClass].Take(shared.lists[sizeClass]);
	}
	if (FreeBlock* block = pool.lists[sizeClass].Pop())
		return block;
	size_t size = ClassSize(sizeClass);
	if ((size_t) (pool.limit - pool.next) < size) {
		pool.next = reinterpret_cast<char*>(NewChunk(false)) + headerSize;
		pool.limit = pool.next + NodePool::chunkSize - headerSize;
	}
	void* block = pool.next;
	pool.next += size;
	return block;
}

}  // namespace

#endif

#ifdef NODE_POOL_OFF

void* NodePool::Allocate(size_t size)
{
	++pool.blocks;
	return ::operator new(size);
}

void NodePool::Free(void* block, size_t size)
{
	::operator delete(block);
}

void* NodePool::NewArenaChunk(char*& next, char*& limit)
{
	next = limit = nullptr;
	return nullptr;
}

void NodePool::LetGoOfArenaChunk(void*, size_t)
{
}

void NodePool::FlushReleases()
{
}

#else

void* NodePool::Allocate(size_t size)
{
	++pool.blocks;
	if (size > largestPooled)
		return ::operator new(size);
	size_t sizeClass = ClassOf(size);
	if (FreeBlock* block = pool.lists[sizeClass].Pop())
		return block;
	return AllocateSlowly(sizeClass);
}

void NodePool::Free(void* block, size_t size)
{
	if (!block)
		return;
	if (size > largestPooled) {
		::operator delete(block);
		return;
	}
	ChunkHeader* header = HeaderOf(block);
	if (header->fromArena) {
		ReleaseArenaBlock(header);
		return;
	}
	size_t sizeClass = ClassOf(size);
	if (!pool.armed)
		Arm();
	if (pool.ended) {
		FreeAfterEnd(block, sizeClass);
		return;
	}
	pool.lists[sizeClass].Push(block);
}

void* NodePool::NewArenaChunk(char*& next, char*& limit)
{
	ChunkHeader* header = NewChunk(true);
	next = reinterpret_cast<char*>(header) + headerSize;
	limit = reinterpret_cast<char*>(header) + chunkSize;
	return header;
}

void NodePool::LetGoOfArenaChunk(void* chunk, size_t cut)
{
	pool.blocks += cut;
	ReleaseNow(static_cast<ChunkHeader*>(chunk), arenaBias - (long) cut);
}

void NodePool::FlushReleases()
{
	FlushPending();
}

#endif

size_t NodePool::ThreadBlocks()
{
	return pool.blocks;
}

size_t NodePool::ThreadChunks()
{
	return pool.chunks;
}

bool NodePool::Pooling()
{
#ifdef NODE_POOL_OFF
	return false;
#else
	return true;
#endif
}
