#pragma once

#include <atomic>
#include <memory>
#include <type_traits>

// What a command that ends the process leaves standing at its end. Taking
// a large document's trees down node by node costs nearly as long as
// building them, and the process's end gives all their memory back at
// once. Only main allows it, for the command-line modes; elsewhere (tests
// running commands in process) everything handed over is destroyed as
// usual. What is kept stays reachable, so leak checkers count it as
// memory in use, not lost, and nothing of it is ever destroyed: keep only
// objects whose destruction does nothing outside the process.
class ExitKeeper {
public:
	static void Allow(bool allowed) { allowedNow.store(allowed, std::memory_order_relaxed); }
	static bool Allowed() { return allowedNow.load(std::memory_order_relaxed); }

	// Keeps the object for the end of the process when allowed, else
	// destroys it now.
	template <class T>
	static void Keep(std::unique_ptr<T> object)
	{
		if (!object || !Allowed())
			return;
		// The start of the whole object, which leak checkers look for.
		if constexpr (std::is_polymorphic_v<T>)
			Hold(dynamic_cast<void*>(object.release()));
		else
			Hold(object.release());
	}

	// How many objects are kept (for tests).
	static size_t KeptCount();

private:
	static void Hold(void* object);

	static inline std::atomic<bool> allowedNow{false};
};
