#pragma once

#include "BPoint.h"
#include "ReplayStep.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class HeadlessPlatform;
class HeadlessWindowPeer;
class TarnwickWind;

// Plays a replay script on the running application, from a thread of its
// own, the way a user would: input goes into the headless windows' queues
// and pointer, and after each step the player waits until the program has
// settled, so that every run of a script gives the same result:
// - settled means every window idle (its queue empty, nothing handled,
//   none closing);
// - while a button is held, the window that took the press may be in a
//   tracking loop that never goes idle: there, settled means the loop has
//   read the buttons since the pointer changed and then found nothing to
//   do (it paused), so a drag ends where the pointer leads, however long
//   the scrolling it started takes (an animated scroll takes a few seconds
//   on any machine). A loop that never pauses (scrolling while the pointer
//   is outside the page) counts as settled after restlessLimit; where it
//   got to then depends on the machine.
// Alerts and the links handed to the desktop are printed on the output as
// they come, each on one line; at the end the windows left open are closed
// without their questions, so the application always ends.
class ReplayPlayer {
public:
	// Longer than anything a step may take, so that a program that hangs
	// still ends.
	static constexpr std::chrono::seconds settleLimit{60};
	static constexpr std::chrono::seconds restlessLimit{10};

	ReplayPlayer(HeadlessPlatform& platform, std::string scriptName, FILE* out, FILE* err);

	// Returns the exit status: 0 when every step was played, 1 when one
	// failed (reported on the error output as "SCRIPT:LINE: reason").
	int Play(const std::vector<ReplayStep>& steps);
	// Answers given before the first other step are queued before the
	// application starts, for the alerts its files raise; Play skips them.
	void QueueLeadingAnswers(const std::vector<ReplayStep>& steps);

	// "TEXT [BUTTON|BUTTON] -> ANSWER" with line breaks, tabs and
	// backslashes written as \n, \t and \\.
	static std::string AlertLine(const std::string& text, const std::vector<std::string>& buttons, int answer);

private:
	// A step that cannot go on: the reason, reported with the line.
	struct Failure {
		std::string reason;
		// The step's line when it is not the one being played.
		int line = 0;
	};
	struct Numbered {
		int serial;
		bool open;
	};

	void PlayStep(const ReplayStep& step);
	void PointerStep(const ReplayStep& step);
	// The view point a pointer step aims at: its own, or where its text or
	// block is shown in the current window (in its menu, while one is shown).
	BPoint PointOf(const ReplayStep& step);
	BPoint Locate(const ReplayStep& step);
	// While a button is held the window follows the pointer and cannot be
	// read, so the press finds the points of its whole gesture, up to the
	// release, at rest.
	void LocateGesture(const std::vector<ReplayStep>& steps, size_t press);
	void Settle(int heldSerial = 0, long pollsAtChange = 0);
	// Numbers the windows opened since the last look; the newest becomes
	// current, as the front window of a desktop.
	void LookAtWindows();
	void PrintNewAlerts();
	// The links the program handed to the desktop, "open URL: LINK" each.
	void PrintNewLinks();
	// The serial of the current window; raises when none is open.
	int CurrentSerial();
	// Runs the function on the current window's document window; only
	// while everything is at rest.
	void WithCurrentWindow(const std::function<void(HeadlessWindowPeer&, TarnwickWind*)>& function);
	void WriteText(const std::string& path, const std::string& text);
	// Plays "copy-file": another program writing a file the editor has open.
	void CopyFileStep(const ReplayStep& step);
	void QuitStep();
	// Closes every window left without asking, and waits for the
	// application to end.
	void CloseEverything();

	HeadlessPlatform& platform;
	std::string scriptName;
	FILE* out;
	FILE* err;
	std::vector<Numbered> windows;
	int current = 0;
	// The window that took the press of the button held, or 0.
	int heldSerial = 0;
	size_t alertsPrinted = 0;
	size_t choicesPrinted = 0;
	size_t printsPrinted = 0;
	size_t linksPrinted = 0;
	// The points of the gesture under way, by the lines of its steps.
	std::map<int, BPoint> gesturePoints;
	// The lines of the answers given and not yet used, in order.
	std::deque<int> answerLines;
	// The lines of "choose" steps no file chooser has taken yet.
	std::deque<int> chooseLines;
	// The lines of "print" steps no print dialog has taken yet.
	std::deque<int> printLines;
};
