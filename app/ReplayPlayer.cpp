/*
 * Drives the application through a list of parsed steps: Play walks the list, PlayStep turns a
 * step into window input, a queued answer or written output, and Settle waits for the program
 * before the news is printed. Windows are handled by serial inside, while scripts and output use
 * their place in the windows list, counted from 1. Answers, file choices and print paths are
 * queued ahead of the dialogs that take them, and their script lines are kept until a request uses
 * them up. QueueLeadingAnswers has to run before the application starts and Play must then get the
 * same steps. A step that can't go on throws Failure, which Play reports before it closes what is
 * left open.
 */
#include "ReplayPlayer.h"

#include "MenuDirector.h"
#include "ReplayLocator.h"
#include "Autosaver.h"
#include "TarnwickApp.h"
#include "TarnwickWind.h"
#include "Window.h"
#include "WindowDirector.h"
#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/XMLStringWriter.h"
#include "foundation/DisplayableException.h"
#include "foundation/OSException.h"
#include "platform/HeadlessPlatform.h"
#include "platform/HeadlessWindowPeer.h"
#include "selection/FindBar.h"
#include "selection/TagLabelDump.h"
#include "sources/DocumentSource.h"
#include "sources/ReplacingFile.h"

#include <algorithm>
#include <filesystem>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// What a recovery copy may take beyond the idle interval, even under the
// sanitizers.
constexpr std::chrono::seconds autosaveSlack(30);

// Keeps a reported text on one output line. The backslash is doubled so that the result stays
// unambiguous: a line break comes out as \n, while a backslash followed by the letter n comes out
// as \\n.
std::string Escaped(const std::string& text)
{
	std::string escaped;
	for (char c : text) {
		if (c == '\n')
			escaped += "\\n";
		else if (c == '\r')
			escaped += "\\r";
		else if (c == '\t')
			escaped += "\\t";
		else if (c == '\\')
			escaped += "\\\\";
		else
			escaped += c;
	}
	return escaped;
}

std::string Quoted(const std::string& text)
{
	return "\"" + Escaped(text) + "\"";
}

}  // namespace

ReplayPlayer::ReplayPlayer(HeadlessPlatform& platform, std::string scriptName, FILE* out, FILE* err)
	: platform(platform), scriptName(std::move(scriptName)), out(out), err(err)
{
}

std::string ReplayPlayer::AlertLine(const std::string& text, const std::vector<std::string>& buttons, int answer)
{
	// With the text "Save?", the buttons Yes and No and the answer 1, the line is: alert: Save?
	// [Yes|No] -> 1. The buttons are escaped as well, so a line break in a label can't split the
	// line.
	std::string line = "alert: " + Escaped(text) + " [";
	for (size_t i = 0; i < buttons.size(); ++i)
		line += (i ? "|" : "") + Escaped(buttons[i]);
	return line + "] -> " + std::to_string(answer);
}

// Takes the run of answer and recent-file steps at the head of the script and stops at the first
// step of another kind. Neither kind needs a window, so they can be carried out this early. Play
// skips the same run, so the two conditions have to be changed together.
void ReplayPlayer::QueueLeadingAnswers(const std::vector<ReplayStep>& steps)
{
	for (const ReplayStep& step : steps) {
		if (step.kind == ReplayStep::Recent) {
			PlayStep(step);
			continue;
		}
		if (step.kind != ReplayStep::Answer)
			break;
		platform.Alerts().Answer(step.number);
		// The line is queued along with the answer, in the same order, so that PrintNewAlerts can
		// drop the oldest line for each alert it prints.
		answerLines.push_back(step.line);
	}
}

int ReplayPlayer::Play(const std::vector<ReplayStep>& steps)
{
	int status = 0;
	int line = 0;
	platform.WaitUntilStarted();
	try {
		// Numbers the windows opened at startup, so the first step has a current window, and
		// prints the alerts raised until then, which uses up the leading answers' lines.
		Settle();
		size_t first = 0;
		// QueueLeadingAnswers has already carried out these steps; playing them again would queue
		// each answer twice. For answer, recent, click, the loop below starts at index 2.
		while (first < steps.size() &&
		       (steps[first].kind == ReplayStep::Answer || steps[first].kind == ReplayStep::Recent))
			++first;
		for (size_t i = first; i < steps.size(); ++i) {
			// Kept outside the loop because the handlers below report it.
			line = steps[i].line;
			if (steps[i].kind == ReplayStep::Press)
				LocateGesture(steps, i);
			PlayStep(steps[i]);
		}
		// Leftovers can be judged only after the last step, since an answer may wait for an alert
		// that comes many steps later. Just the oldest unused line is reported.
		if (!answerLines.empty()) {
			line = answerLines.front();
			throw Failure{"no alert came for this answer"};
		}
		if (!chooseLines.empty()) {
			line = chooseLines.front();
			throw Failure{"no file chooser came for this choice"};
		}
		if (!printLines.empty()) {
			line = printLines.front();
			throw Failure{"no print dialog came for this print"};
		}
	}
	catch (const Failure& failure) {
		// A failure line of 0 means the step being played. LocateGesture sets another one when the
		// target of a later step in the gesture can't be found.
		fprintf(err, "%s:%d: %s\n", scriptName.c_str(), failure.line ? failure.line : line, failure.reason.c_str());
		status = 1;
	}
	// Whatever else a step ran into still ends the run with its line.
	catch (const DisplayableException& e) {
		e.Display();
		fprintf(err, "%s:%d: the step failed; its alert is printed\n", scriptName.c_str(), line);
		status = 1;
	}
	catch (const std::exception& e) {
		fprintf(err, "%s:%d: %s\n", scriptName.c_str(), line, e.what());
		status = 1;
	}
	// Settle prints the news only when it succeeds, so after a failure the alerts and links that
	// came in the meantime are printed here.
	PrintNewAlerts();
	PrintNewLinks();
	fflush(out);
	CloseEverything();
	return status;
}

// Carries out one step. Steps that put input into a window settle before they return, so the steps
// that read a window's state find it at rest. Queued answers return at once, as nothing happens
// until a dialog asks for them.
void ReplayPlayer::PlayStep(const ReplayStep& step)
{
	switch (step.kind) {
		case ReplayStep::Press:
		case ReplayStep::Move:
		case ReplayStep::Release:
		case ReplayStep::Click:
			PointerStep(step);
			break;
		case ReplayStep::Type: {
			// While a button is held, keys go to the window that took the press, even if another
			// window has become current since.
			int target = heldSerial ? heldSerial : CurrentSerial();
			long polls = 0;
			if (!HeadlessWindowPeer::WithPeer(target, [&](HeadlessWindowPeer& peer) {
					// The count is taken before the keys go in, so that Settle can tell button
					// reads made after them from earlier ones.
					polls = peer.ButtonPolls();
					for (const ReplayKey& key : step.keys)
						peer.InjectKey(key.bytes, key.modifiers);
				}))
				throw Failure{"the window has closed"};
			Settle(heldSerial, polls);
			break;
		}
		case ReplayStep::Wait:
			Settle();
			break;
		case ReplayStep::Answer:
			platform.Alerts().Answer(step.number);
			answerLines.push_back(step.line);
			break;
		case ReplayStep::Recent:
			// Resolved against the working directory and tidied as text alone, without following
			// symbolic links: "docs/../a.xml" in /home becomes "/home/a.xml".
			platform.AddRecentFile(std::filesystem::absolute(step.path).lexically_normal().string());
			break;
		case ReplayStep::Choose: {
			// The desktop's chooser hands over absolute paths.
			std::vector<std::string> paths;
			// A path that starts with a slash is passed on exactly as written, so "/a/../b" is not
			// shortened.
			for (const std::string& path : step.paths)
				paths.push_back(path[0] == '/' ? path : std::filesystem::absolute(path).lexically_normal().string());
			platform.FileChooser().Answer(paths);
			chooseLines.push_back(step.line);
			break;
		}
		case ReplayStep::Print:
			platform.QueuePrintAnswer(std::filesystem::absolute(step.path).lexically_normal().string());
			printLines.push_back(step.line);
			break;
		case ReplayStep::Shot: {
			// Stays false unless the image was written. The failure is thrown after
			// WithCurrentWindow has returned, when the window is unlocked again.
			bool written = false;
			WithCurrentWindow(
				[&](HeadlessWindowPeer& peer, TarnwickWind*) { written = peer.FrontBuffer().WritePNG(step.path); });
			if (!written)
				throw Failure{"couldn't write the image \"" + step.path + "\""};
			break;
		}
		case ReplayStep::Dump: {
			// Collected while the window is locked and written to the file afterwards. The parts
			// follow in a fixed order: display tree, tag labels, then the find bar if there is
			// one; a window without a display tree still gives the rest.
			std::string dump;
			WithCurrentWindow([&](HeadlessWindowPeer&, TarnwickWind* window) {
				if (DocumentDisplayNode* root = window->GetDirector()->GetDocDisplayNode())
					dump = DisplayTreeDump::Dump(root, step.withGlyphs);
				dump += TagLabelDump::Describe(window->GetDirector()->GetSelection());
				if (FindBar* find = window->GetDirector()->GetFindBar())
					dump += find->Describe();
			});
			WriteText(step.path, dump);
			break;
		}
		case ReplayStep::WriteXML: {
			std::string xml;
			WithCurrentWindow([&](HeadlessWindowPeer&, TarnwickWind* window) {
				XMLStringWriter writer(window->GetDirector()->GetDocSource()->GetDocument());
				writer.Write();
				String text = writer.GetString();
				xml.assign(text.data(), text.length());
			});
			WriteText(step.path, xml);
			break;
		}
		case ReplayStep::Show: {
			std::string shown;
			int number = current;
			WithCurrentWindow([&](HeadlessWindowPeer& peer, TarnwickWind* window) {
				WindowDirector* director = window->GetDirector();
				Rectangle frame = peer.Frame();
				// Holds only the numbers and the dirty state. The title, whose length is not
				// bounded, is joined on as a string so that snprintf can't cut it short.
				char text[200];
				snprintf(text, sizeof text, ": frame %d %d %d %d, margins %d %d, scroll %d of %d, %s", (int) frame.left,
				         (int) frame.top, (int) frame.Width(), (int) frame.Height(), director->GetHMargin(),
				         director->GetVMargin(), director->GetScrollPos(), director->LastScrollPos(),
				         director->IsDirty() ? "dirty" : "clean");
				shown = "window " + std::to_string(number) + " " + Quoted(peer.Title()) + text;
			});
			fprintf(out, "%s\n", shown.c_str());
			break;
		}
		case ReplayStep::ListWindows: {
			std::string list;
			// Closed windows keep their place in the list, so numbers may have gaps: with 1 and 3
			// open and 3 current, this prints: windows: 1 "A", 3 "B"; current 3.
			for (size_t i = 0; i < windows.size(); ++i) {
				if (!windows[i].open)
					continue;
				HeadlessWindowPeer::WithPeer(windows[i].serial, [&](HeadlessWindowPeer& peer) {
					list += (list.empty() ? " " : ", ") + std::to_string(i + 1) + " " + Quoted(peer.Title());
				});
			}
			if (list.empty())
				fprintf(out, "windows: none\n");
			else
				fprintf(out, "windows:%s; current %d\n", list.c_str(), current);
			break;
		}
		case ReplayStep::SelectWindow:
			// The size is compared first, so the list is not indexed past its end. A closed window
			// is refused like one that never existed, and the message lists the numbers that can
			// be chosen.
			if (step.number > (int) windows.size() || !windows[(size_t) step.number - 1].open) {
				std::string open;
				for (size_t i = 0; i < windows.size(); ++i) {
					if (windows[i].open)
						open += (open.empty() ? "" : ", ") + std::to_string(i + 1);
				}
				throw Failure{"there is no window " + std::to_string(step.number) +
				              " (open: " + (open.empty() ? "none" : open) + ")"};
			}
			current = step.number;
			break;
		case ReplayStep::MoveWindow:
		case ReplayStep::ResizeWindow:
			HeadlessWindowPeer::WithPeer(CurrentSerial(), [&](HeadlessWindowPeer& peer) {
				if (step.kind == ReplayStep::MoveWindow)
					peer.MoveTo((float) step.x, (float) step.y);
				else
					peer.InjectResize((float) step.x, (float) step.y);
			});
			Settle();
			break;
		case ReplayStep::Quit:
			QuitStep();
			break;
		case ReplayStep::WaitAutosave: {
			// The input played so far has to be handled before the autosaver is asked, or its
			// changes might not count yet.
			Settle();
			auto* app = dynamic_cast<TarnwickApp*>(Application::Current());
			Autosaver* autosaver = app ? app->GetAutosaver() : nullptr;
			// The limit is the idle interval plus the slack: with an interval of 10 seconds, 40
			// seconds. An application of another type, or one without an autosaver, fails in the
			// same way as a timeout.
			if (!autosaver || !autosaver->WaitUntilCurrent(Autosaver::Interval() + autosaveSlack))
				throw Failure{"the recovery copies weren't written in time"};
			Settle();
			break;
		}
		case ReplayStep::Crash:
			// Killed as by a crash or a power cut: nothing is closed,
			// saved or removed.
			PrintNewAlerts();
			PrintNewLinks();
			// SIGKILL ends the process without flushing the stdio buffers, so lines still held
			// there would be lost.
			fflush(out);
			fflush(err);
			raise(SIGKILL);
			break;
		case ReplayStep::SetClipboard:
			if (step.clipboardType == "text/xml")
				platform.SetClipboardXML(step.text);
			else
				platform.SetClipboardText(step.text);
			break;
		case ReplayStep::SaveClipboard: {
			// The XML a copy left, or the plain text another program put there.
			std::string xml = step.clipboardType.empty() ? platform.ClipboardData("text/xml") : std::string();
			WriteText(step.path, xml.empty() ? platform.ClipboardData("text/plain") : xml);
			break;
		}
		case ReplayStep::CopyFile:
			CopyFileStep(step);
			break;
		case ReplayStep::DropText:
		case ReplayStep::DropFiles: {
			BPoint where((float) step.x, (float) step.y);
			// The desktop hands over dropped files by their full paths.
			std::vector<std::string> paths;
			for (const std::string& path : step.paths)
				paths.push_back(std::filesystem::absolute(path).lexically_normal().string());
			if (!HeadlessWindowPeer::WithPeer(CurrentSerial(), [&](HeadlessWindowPeer& peer) {
					if (step.kind == ReplayStep::DropText)
						peer.InjectTextDrop(where, step.text);
					else
						peer.InjectFilesDrop(where, paths);
				}))
				throw Failure{"the window has closed"};
			Settle();
			break;
		}
	}
}

void ReplayPlayer::CopyFileStep(const ReplayStep& step)
{
	// The source is step.text and the destination step.path. The source is read completely before
	// the destination is truncated, so the contents survive even if both name the same file.
	std::ifstream from(step.text, std::ios::binary);
	std::stringstream bytes;
	bytes << from.rdbuf();
	// Tests the source stream, not the buffer: inserting an empty file sets the fail bit on bytes
	// alone, so an empty file is copied as an empty file.
	if (!from)
		throw Failure{"\"" + step.text + "\" can't be read"};
	// In place, not by replacing the file: only the contents and the time
	// tell the change.
	std::ofstream to(step.path, std::ios::binary | std::ios::trunc);
	to << bytes.str();
	// Closed before the test because buffered bytes may be written only now, and an error such as
	// a full disk would show up no earlier.
	to.close();
	if (!to)
		throw Failure{"\"" + step.path + "\" can't be written"};
}

void ReplayPlayer::LocateGesture(const std::vector<ReplayStep>& steps, size_t press)
{
	gesturePoints.clear();
	for (size_t i = press; i < steps.size(); ++i) {
		const ReplayStep& step = steps[i];
		if (step.target != ReplayStep::AtPoint) {
			try {
				gesturePoints[step.line] = Locate(step);
			}
			catch (Failure& failure) {
				if (i != press)
					failure.reason += " (looked for as the button went down)";
				// Play still has the press as its current line, so the step that really failed is
				// named here. The exception is caught by reference, so the plain throw passes on
				// the changed reason and line.
				failure.line = step.line;
				throw;
			}
		}
		if (step.kind == ReplayStep::Release)
			break;
	}
}

// Coordinates in the step win, then a point found when the button went down, and only then a fresh
// search, which needs the window at rest.
BPoint ReplayPlayer::PointOf(const ReplayStep& step)
{
	if (step.target == ReplayStep::AtPoint)
		return BPoint((float) step.x, (float) step.y);
	auto found = gesturePoints.find(step.line);
	if (found != gesturePoints.end())
		return found->second;
	return Locate(step);
}

BPoint ReplayPlayer::Locate(const ReplayStep& step)
{
	BPoint point;
	std::string reason;
	bool located = false;
	WithCurrentWindow([&](HeadlessWindowPeer&, TarnwickWind* window) {
		WindowDirector* director = window->GetDirector();
		// The menu is in front: what it shows is what the pointer meets.
		DisplayDirector* shown = director;
		if (director->MenuIsVisible())
			shown = director->GetMenuDirector();
		located = ReplayLocator(shown).Locate(step, &point, &reason);
	});
	// Thrown outside the callback, once the window has been unlocked.
	if (!located)
		throw Failure{reason};
	return point;
}

// Plays a gesture in stages: modifiers, the way to the point, button down, then a move or button
// up. A press returns after the button goes down and leaves heldSerial set for the following
// steps; a click runs through to the button up in the same call.
void ReplayPlayer::PointerStep(const ReplayStep& step)
{
	BPoint where = PointOf(step);
	// As a real pointer does, it gets to a press or a release by moving
	// there, so what follows the pointer (hotspots) knows where it is.
	// The modifier keys a move or a release says are held, from before the
	// pointer gets there: a drag reads them as it goes.
	if (step.kind == ReplayStep::Move || step.kind == ReplayStep::Release) {
		int target = heldSerial ? heldSerial : CurrentSerial();
		HeadlessWindowPeer::WithPeer(target, [&](HeadlessWindowPeer& peer) { peer.InjectModifiers(step.modifiers); });
	}
	if (step.hasPoint && step.kind != ReplayStep::Move) {
		int target = heldSerial ? heldSerial : CurrentSerial();
		long polls = 0;
		bool moved = false;
		HeadlessWindowPeer::WithPeer(target, [&](HeadlessWindowPeer& peer) {
			// A pointer already in place gets no second move, and there is then nothing to settle.
			if (!(peer.MousePoint() == where)) {
				polls = peer.InjectMouseMoved(where);
				moved = true;
			}
		});
		if (moved)
			Settle(heldSerial, polls);
	}
	if (step.kind == ReplayStep::Press || step.kind == ReplayStep::Click) {
		int serial = CurrentSerial();
		long polls = 0;
		if (!HeadlessWindowPeer::WithPeer(serial, [&](HeadlessWindowPeer& peer) {
				polls = peer.InjectMouseDown(where, step.buttons, step.clicks, step.modifiers);
			}))
			throw Failure{"the window has closed"};
		// Set before settling, because the press may open a window that LookAtWindows makes
		// current; the rest of the gesture still belongs to this one.
		heldSerial = serial;
		Settle(serial, polls);
		if (step.kind == ReplayStep::Press)
			return;
	}
	int target = heldSerial ? heldSerial : CurrentSerial();
	long polls = 0;
	bool releasing = step.kind != ReplayStep::Move;
	bool reached = HeadlessWindowPeer::WithPeer(target, [&](HeadlessWindowPeer& peer) {
		if (!releasing)
			polls = peer.InjectMouseMoved(where);
		else
			polls = peer.InjectMouseUp(step.hasPoint ? where : peer.MousePoint());
	});
	// A press may close its own window (a click that opens a new document
	// from the intro window): the rest of the gesture goes nowhere.
	if (!reached && !heldSerial)
		throw Failure{"the window has closed"};
	// A held window that has closed ends the gesture even on a move, so that later steps go to the
	// current window and not to a serial that no longer exists.
	if (releasing || !reached) {
		heldSerial = 0;
		gesturePoints.clear();
	}
	Settle(heldSerial, polls);
}

// Polls every millisecond until all windows are idle or, with a held window given, until its
// tracking loop has dealt with the change. With held at 0 only the idle test counts and
// pollsAtChange is ignored. Throws Failure once settleLimit has passed.
void ReplayPlayer::Settle(int held, long pollsAtChange)
{
	auto start = std::chrono::steady_clock::now();
	auto deadline = start + settleLimit;
	for (;;) {
		if (Window::AllIdle())
			break;
		// A loop that has read the buttons since the change reads the
		// pointer after that; once it then finds nothing to do, it is done
		// with the change.
		bool trackingDone = false;
		// If the count was 12 at the change, a pause recorded at 12 came before the loop saw it; a
		// pause at 13 or more means the buttons were read since.
		if (held)
			HeadlessWindowPeer::WithPeer(
				held, [&](HeadlessWindowPeer& peer) { trackingDone = peer.PollsAtLastPause() > pollsAtChange; });
		if (held && std::chrono::steady_clock::now() > start + restlessLimit)
			trackingDone = true;
		if (trackingDone)
			break;
		if (std::chrono::steady_clock::now() > deadline)
			throw Failure{"the program did not settle within " + std::to_string(settleLimit.count()) + " seconds"};
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// Looked at only once settled, so the windows and alerts belong to a finished step, and the
	// next step starts with an up-to-date current window.
	LookAtWindows();
	PrintNewAlerts();
	PrintNewLinks();
}

// Entries are marked closed but not removed, because a window's number is its index plus 1 and has
// to keep its meaning for the whole script.
void ReplayPlayer::LookAtWindows()
{
	std::vector<int> serials = HeadlessWindowPeer::Serials();
	for (Numbered& window : windows)
		window.open = std::find(serials.begin(), serials.end(), window.serial) != serials.end();
	for (int serial : serials) {
		bool known = std::any_of(windows.begin(), windows.end(), [&](const Numbered& w) { return w.serial == serial; });
		bool shown = false;
		HeadlessWindowPeer::WithPeer(serial, [&](HeadlessWindowPeer& peer) { shown = peer.IsShown(); });
		// A window not shown yet gets no number and is considered again at the next look. If
		// several are new, the last in the order of the serials becomes current.
		if (!known && shown) {
			windows.push_back({serial, true});
			current = (int) windows.size();
		}
	}
	// When the current window has closed, the open one with the highest number takes over: if 3
	// closes while 1 and 2 are open, 2 becomes current. With none open, current stays 0, which
	// CurrentSerial turns into a failure.
	if (current == 0 || !windows[(size_t) current - 1].open) {
		current = 0;
		for (size_t i = 0; i < windows.size(); ++i) {
			if (windows[i].open)
				current = (int) i + 1;
		}
	}
}

// Prints file choosers, print dialogs and alerts, grouped in that order and not by the time they
// came. The platform's lists grow over the run, and the counters remember how far each has been
// printed, so calling this again repeats nothing.
void ReplayPlayer::PrintNewAlerts()
{
	std::vector<HeadlessFileChooser::Request> choices = platform.FileChooser().Requests();
	for (; choicesPrinted < choices.size(); ++choicesPrinted) {
		const HeadlessFileChooser::Request& request = choices[choicesPrinted];
		std::string line = "file chooser: ";
		line += request.choice.kind == FileChoice::Save ? "save as " + Quoted(request.choice.suggestedName) : "open";
		line += " ->";
		for (const std::string& path : request.answer)
			line += " " + Escaped(path);
		if (request.answer.empty())
			line += " cancel";
		fprintf(out, "%s\n", line.c_str());
		if (!chooseLines.empty())
			chooseLines.pop_front();
	}
	std::vector<std::string> prints = platform.PrintRequests();
	for (; printsPrinted < prints.size(); ++printsPrinted) {
		fprintf(out, "print dialog: %s\n", prints[printsPrinted].c_str());
		// A cancelled dialog leaves the line queued, so a "print" step that only met cancelled
		// dialogs is still reported as unused at the end.
		if (!printLines.empty() && prints[printsPrinted].find(" -> cancel") == std::string::npos)
			printLines.pop_front();
	}
	std::vector<AlertRequest> alerts = platform.Alerts().Alerts();
	std::vector<int> answers = platform.Alerts().Answers();
	// Stops at the shorter list: an alert without its answer yet is left for a later call.
	for (; alertsPrinted < alerts.size() && alertsPrinted < answers.size(); ++alertsPrinted) {
		const AlertRequest& alert = alerts[alertsPrinted];
		fprintf(out, "%s\n", AlertLine(alert.text, alert.buttons, answers[alertsPrinted]).c_str());
		if (!answerLines.empty())
			answerLines.pop_front();
	}
	fflush(out);
}

void ReplayPlayer::PrintNewLinks()
{
	std::vector<std::string> links = platform.OpenedURIs();
	for (; linksPrinted < links.size(); ++linksPrinted)
		fprintf(out, "open URL: %s\n", Escaped(links[linksPrinted]).c_str());
	fflush(out);
}

int ReplayPlayer::CurrentSerial()
{
	// Zero stands for no window and must be caught before the index below is formed from current -
	// 1.
	if (current == 0)
		throw Failure{platform.HasQuit() ? "the program has ended" : "no window is open"};
	return windows[(size_t) current - 1].serial;
}

void ReplayPlayer::WithCurrentWindow(const std::function<void(HeadlessWindowPeer&, TarnwickWind*)>& function)
{
	HeadlessWindowPeer* found = nullptr;
	TarnwickWind* window = nullptr;
	HeadlessWindowPeer::WithPeer(CurrentSerial(), [&](HeadlessWindowPeer& peer) {
		found = &peer;
		// The cast gives null for a window of another class, which is reported below as showing no
		// document.
		window = dynamic_cast<TarnwickWind*>(peer.GetWindow());
	});
	if (!found)
		throw Failure{"the window has closed"};
	// At rest nothing can close the window, so it is used without the
	// peers' lock, which a window making another one takes under its own.
	if (!window || !window->GetDirector())
		throw Failure{"the window shows no document"};
	// Unlocked by hand on both ways out, since the function may throw and a window left locked
	// would block its own thread.
	window->Lock();
	try {
		function(*found, window);
	}
	catch (...) {
		window->Unlock();
		throw;
	}
	window->Unlock();
}

void ReplayPlayer::WriteText(const std::string& path, const std::string& text)
{
	try {
		ReplacingFile file(path);
		fwrite(text.data(), 1, text.size(), file.Stream());
		file.Commit();
	}
	catch (const OSException& e) {
		// The reason is copied by its length, and the path is put in front so that the report says
		// which file failed.
		qstring reason = e.Text();
		throw Failure{"\"" + path + "\": " + std::string(reason.data(), (size_t) reason.length())};
	}
}

void ReplayPlayer::QuitStep()
{
	// One window at a time, so that their questions come in a fixed order.
	for (size_t i = 0; i < windows.size(); ++i) {
		// The flags and the list's size are read afresh on each round, because Settle updates
		// them: a window that went away with an earlier one is skipped, and one opened meanwhile
		// is asked to close too.
		if (!windows[i].open)
			continue;
		HeadlessWindowPeer::WithPeer(windows[i].serial, [](HeadlessWindowPeer& peer) { peer.InjectCloseRequest(); });
		Settle();
	}
	// Whatever is still open refused the request, for instance because its question was answered
	// with cancel. It is reported but doesn't fail the step.
	for (size_t i = 0; i < windows.size(); ++i) {
		if (!windows[i].open)
			continue;
		HeadlessWindowPeer::WithPeer(windows[i].serial, [&](HeadlessWindowPeer& peer) {
			fprintf(out, "still open after quit: window %zu %s\n", i + 1, Quoted(peer.Title()).c_str());
		});
	}
}

void ReplayPlayer::CloseEverything()
{
	// Asks for the serials anew and doesn't use the windows list, so windows that were never
	// numbered are stopped as well.
	for (int serial : HeadlessWindowPeer::Serials())
		HeadlessWindowPeer::WithPeer(serial, [](HeadlessWindowPeer& peer) { peer.GetWindow()->PostStop(); });
	auto deadline = std::chrono::steady_clock::now() + settleLimit;
	while (Window::CountWindows() > 0 && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	// Reported directly and not thrown, because Play calls this outside its try block and a
	// Failure would escape from it.
	if (Window::CountWindows() > 0)
		fprintf(err, "%s: the windows did not close within %d seconds\n", scriptName.c_str(),
		        (int) settleLimit.count());
	// The application quits with its last window; one that had none left
	// to lose is told here.
	if (!platform.HasQuit())
		platform.QuitApplication();
}
