#include "ExitKeeper.h"

#include <mutex>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct Kept {
	std::mutex mutex;
	std::vector<void*> objects;
};

Kept& TheKept()
{
	// Never destroyed, and reached from a static: what it holds stays reachable.
	static Kept* kept = new Kept;
	return *kept;
}

}  // namespace

void ExitKeeper::Hold(void* object)
{
	Kept& kept = TheKept();
	std::lock_guard<std::mutex> lock(kept.mutex);
	kept.objects.push_back(object);
}

size_t ExitKeeper::KeptCount()
{
	Kept& kept = TheKept();
	std::lock_guard<std::mutex> lock(kept.mutex);
	return kept.objects.size();
}
