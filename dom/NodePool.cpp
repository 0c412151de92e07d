#include "NodePool.h"

#include <cstdlib>
#include <mutex>
#include <new>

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
};

SharedPool& Shared()
{
	static SharedPool* shared = new SharedPool;
	return *shared;
}

struct Reaper {
	Reaper() { pool.armed = true; }
	~Reaper()
	{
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
	if (void* block = std::malloc(ClassSize(sizeClass)))
		return block;
	throw std::bad_alloc();
}

void FreeAfterEnd(void* block, size_t sizeClass)
{
	SharedPool& shared = Shared();
	std::lock_guard<std::mutex> lock(shared.mutex);
	shared.lists[sizeClass].Push(block);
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
		char* chunk = static_cast<char*>(std::malloc(NodePool::chunkSize));
		if (!chunk)
			throw std::bad_alloc();
		++pool.chunks;
		pool.next = chunk;
		pool.limit = chunk + NodePool::chunkSize;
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
	size_t sizeClass = ClassOf(size);
	if (!pool.armed)
		Arm();
	if (pool.ended) {
		FreeAfterEnd(block, sizeClass);
		return;
	}
	pool.lists[sizeClass].Push(block);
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
