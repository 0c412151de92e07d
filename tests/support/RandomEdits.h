#pragma once

#include "app/DisplayDirector.h"
#include "foundation/InternalException.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

// Drives one run of random edits for a property test: a number of steps
// the test makes up from the random numbers, its checks after every step,
// then everything undone (the document as it was, byte for byte) and
// everything redone (the edited one). A failure names the run and every
// step that led to it. The test sets what it needs:
//   RandomEdits edits;
//   edits.xml = [&] { return Xml(); };
//   edits.UndoWith([&] { return director.get(); });
//   edits.step = [&](std::mt19937& random, std::string& what) { what = "..."; ... };
//   edits.check = [&] { ASSERT_EQ(Dump(), FreshDump()); };
//   edits.Run("article, seed 7", random, 160);
class RandomEdits {
public:
	// One step, saying what it does (before it does it, so that an
	// internal error can name it).
	std::function<void(std::mt19937&, std::string& what)> step;
	// After every step.
	std::function<void()> check;
	// After each of the undos at the end, when given.
	std::function<void()> checkUndone;
	// With everything undone and with everything redone, when given.
	std::function<void()> checkEnd;
	std::function<std::string()> xml;
	std::function<bool()> canUndo, canRedo;
	std::function<void()> undo, redo;
	// The last state is the one with every step redone: steps undone at the
	// end of the run are redone before it is kept.
	bool redoFirst = false;

	// Undo and redo through the history of the director the test shows
	// now (it may make a new one for each run).
	void UndoWith(std::function<DisplayDirector*()> director)
	{
		canUndo = [director] { return director()->CanUndo(); };
		canRedo = [director] { return director()->CanRedo(); };
		undo = [director] { director()->Undo(); };
		redo = [director] { director()->Redo(); };
	}

	void Run(const std::string& name, std::mt19937& random, int steps)
	{
		run = name;
		numbers = &random;
		done.clear();
		const std::string original = xml();
		for (int i = 0; i < steps; i++) {
			std::string before = xml();
			done.emplace_back();
			try {
				step(random, done.back());
			}
			catch (const InternalException& error) {
				string_slice description = error.Description();
				FAIL() << History() << "\n  failed: " << std::string(description.begin(), description.end()) << "\n"
					   << before;
			}
			SCOPED_TRACE(History());
			check();
			if (::testing::Test::HasFailure())
				return;
		}
		SCOPED_TRACE(History());
		if (redoFirst) {
			while (canRedo())
				redo();
		}
		const std::string edited = xml();
		const bool couldRedo = canRedo();
		int undone = 0;
		while (canUndo()) {
			undo();
			undone++;
			if (checkUndone) {
				SCOPED_TRACE("after " + std::to_string(undone) + " undos");
				checkUndone();
				if (::testing::Test::HasFatalFailure())
					return;
			}
		}
		ASSERT_EQ(xml(), original);
		if (checkEnd)
			checkEnd();
		for (int i = 0; i < undone; i++)
			redo();
		ASSERT_EQ(xml(), edited);
		EXPECT_EQ(canRedo(), couldRedo);
		if (checkEnd)
			checkEnd();
	}

	// The random numbers of the run going on, for checks that pick too.
	std::mt19937& Random() { return *numbers; }

	// The run's name and every step so far, one a line.
	std::string History() const
	{
		std::string text = run + ":";
		for (size_t i = 0; i < done.size(); ++i)
			text += "\n  step " + std::to_string(i) + ": " + done[i];
		return text;
	}

private:
	std::string run;
	std::mt19937* numbers = nullptr;
	std::vector<std::string> done;
};
