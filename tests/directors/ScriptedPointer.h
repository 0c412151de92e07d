#pragma once

#include "app/Window.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HeadlessWindowPeer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A window's pointer that plays a script: each look at the buttons moves on
// to the next step, and the pointer stands where that step puts it. The
// last step repeats for ever.
class ScriptedPeer : public HeadlessWindowPeer {
public:
	struct Step {
		BPoint point;
		int buttons;
	};

	using HeadlessWindowPeer::HeadlessWindowPeer;

	void Play(std::vector<Step> steps)
	{
		std::lock_guard<std::mutex> guard(mutex);
		script = std::move(steps);
		next = 0;
	}
	// The modifier keys held at each step of the script played next (none
	// given: the window says nothing and the press's count).
	void HoldModifiers(std::vector<int> perStep)
	{
		std::lock_guard<std::mutex> guard(mutex);
		held = std::move(perStep);
	}
	void Stop()
	{
		std::lock_guard<std::mutex> guard(mutex);
		script.clear();
		held.clear();
	}
	int PointerModifiers() const override
	{
		std::lock_guard<std::mutex> guard(mutex);
		return script.empty() || next >= held.size() ? -1 : held[next];
	}
	BPoint MousePoint() const override
	{
		std::lock_guard<std::mutex> guard(mutex);
		return script.empty() ? HeadlessWindowPeer::MousePoint() : script[next].point;
	}
	int MouseButtons() const override
	{
		std::lock_guard<std::mutex> guard(mutex);
		if (script.empty())
			return HeadlessWindowPeer::MouseButtons();
		if (next + 1 < script.size())
			next++;
		return script[next].buttons;
	}
	// Whether the loop read the script to its end.
	bool PlayedOut() const
	{
		std::lock_guard<std::mutex> guard(mutex);
		return script.empty() || next + 1 == script.size();
	}

private:
	mutable std::mutex mutex;
	std::vector<Step> script;
	std::vector<int> held;
	mutable size_t next = 0;
};

class ScriptedPlatform : public HeadlessPlatform {
public:
	std::unique_ptr<WindowPeer> CreateWindowPeer(Window* window, const Rectangle& frame, const std::string& title,
	                                             WindowPeer::Look look) override
	{
		auto made = std::make_unique<ScriptedPeer>(window, frame, title, look);
		peer = made.get();
		return made;
	}

	ScriptedPeer* peer = nullptr;
};
