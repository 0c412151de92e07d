#pragma once

#include "actions/Action.h"

#include <stdexcept>
#include <string>
#include <vector>

// Actions over plain data, so the history rules can be checked without a
// document or a director.

using Log = std::vector<std::string>;

// Writes "do N", "undo N" and "~N" to a log.
class RecordingAction : public Action {
public:
	RecordingAction(Log& log, std::string name) : log(log), name(std::move(name)) {}
	~RecordingAction() override { log.push_back("~" + name); }

	void Do(DisplayDirector* director) override
	{
		log.push_back("do " + name);
		Action::Do(director);
	}
	void Undo(DisplayDirector* director) override
	{
		log.push_back("undo " + name);
		Action::Undo(director);
	}

private:
	Log& log;
	std::string name;
};

// Fails before changing anything.
class FailingAction : public RecordingAction {
public:
	using RecordingAction::RecordingAction;
	void Do(DisplayDirector* director) override { throw std::runtime_error("refused"); }
};

// Typing and backspacing at the end of a text. A typed run takes in the
// letters typed after it and the backspaces that eat its own letters; a run
// eaten away completely changes nothing any more.
class TypingAction : public Action {
public:
	// Types the letters; an empty text is a backspace.
	TypingAction(std::string& text, std::string letters) : text(text), letters(std::move(letters)) {}

	void Do(DisplayDirector* director) override
	{
		if (IsBackspace()) {
			erased = text.back();
			text.pop_back();
		}
		else
			text += letters;
		Action::Do(director);
	}
	void Undo(DisplayDirector* director) override
	{
		if (IsBackspace())
			text.push_back(erased);
		else
			text.erase(text.size() - letters.size());
		Action::Undo(director);
	}
	bool CanIncorporateNext(Action* next) override
	{
		auto* typing = dynamic_cast<TypingAction*>(next);
		return typing && !IsBackspace() && (!typing->IsBackspace() || !letters.empty());
	}
	void IncorporateNext(Action* next) override
	{
		auto* typing = static_cast<TypingAction*>(next);
		if (typing->IsBackspace())
			letters.pop_back();
		else
			letters += typing->letters;
		merged = true;
	}
	bool IsNulled() override { return merged && letters.empty(); }

private:
	bool IsBackspace() const { return letters.empty() && !merged; }

	std::string& text;
	std::string letters;
	char erased = 0;
	bool merged = false;
};
