#include "WindowBenchmark.h"

#include "app/BMessage.h"
#include "app/Keys.h"
#include "app/MessageCode.h"
#include "app/TarnwickApp.h"
#include "app/TarnwickWind.h"
#include "app/View.h"
#include "app/WindowDirector.h"
#include "platform/HeadlessPlatform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <thread>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double MillisecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename Number>
Number Median(std::vector<Number> values)
{
	std::sort(values.begin(), values.end());
	return values.empty() ? Number() : values[values.size() / 2];
}

template <typename Number, typename Field>
Number MedianOf(const std::vector<WindowBenchmark::Run>& runs, Field field)
{
	std::vector<Number> values;
	for (const WindowBenchmark::Run& run : runs)
		values.push_back(run.*field);
	return Median(values);
}

std::string BaseName(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the director's state with the window locked, as its own thread
// would see it between two messages.
template <typename Result, typename Reader>
Result Locked(TarnwickWind* window, Reader read)
{
	window->Lock();
	Result result = read(window->GetDirector());
	window->Unlock();
	return result;
}

}  // namespace

WindowBenchmark::WindowBenchmark(HeadlessPlatform& platform, std::string file, int framesPerPlace)
	: platform(platform), file(std::move(file)), framesPerPlace(std::max(1, framesPerPlace))
{
}

WindowBenchmark::Run WindowBenchmark::Measure()
{
	Run run;
	std::string program = "tarnwick";
	std::string argument = file;
	char* argv[] = {program.data(), argument.data(), nullptr};
	TarnwickApp app;
	Clock::time_point start = Clock::now();
	// The application's loop on a thread of its own, as the desktop runs it;
	// this thread plays the user.
	std::future<int> loop = std::async(std::launch::async, [&] { return app.Run(2, argv); });
	std::string failure;
	try {
		TarnwickWind* window = WaitForFirstFrame();
		run.openToFirstFrame = MillisecondsSince(start);
		// Whatever else the opening queued (the window's frame going into
		// the document) is handled before anything is timed.
		window->WaitUntilIdle();
		View* view = Locked<View*>(window, [](WindowDirector* director) { return director->WindowView(); });
		run.viewWidth = view->Width();
		run.viewHeight = view->Height();

		TimeFrames(window, &run.drawAtTop, &run.copyAtTop, &run.eventAtTop);

		run.scrollDistance = Locked<int>(window, [](WindowDirector* director) { return director->LastScrollPos(); });
		run.scrollFrames = ScrollAndWait(window, false, &run.scrollSeconds);
		run.scrollFrameMicroseconds =
			Locked<int64_t>(window, [](WindowDirector* director) { return director->LastScrollFrameTime(); });
		if (Locked<int>(window, [](WindowDirector* director) { return director->GetScrollPos(); }) !=
		    run.scrollDistance)
			throw std::runtime_error("the scroll stopped before the end of the document");

		TimeFrames(window, &run.drawAtEnd, &run.copyAtEnd, &run.eventAtEnd);

		// Back to the top as a user would go, then down again with End.
		double ignored;
		ScrollAndWait(window, true, &ignored, Keys::HomeKey);
		if (Locked<int>(window, [](WindowDirector* director) { return director->GetScrollPos(); }) != 0)
			throw std::runtime_error("Home did not reach the top of the document");
		run.endKeyFrames = ScrollAndWait(window, true, &run.endKeySeconds, Keys::EndKey);
	}
	catch (const std::exception& error) {
		failure = error.what();
	}

	// Every window closes as the user would close it; the document was not
	// edited, so nothing asks.
	for (Window* window : Window::AllWindows())
		Window::PostIfOpen(window, BMessage(SystemMessage::quitRequested));
	if (loop.wait_for(60s) != std::future_status::ready) {
		fprintf(stderr, "tarnwick_layout_bench: the editor did not quit%s%s\n",
		        failure.empty() ? "" : " after: ", failure.c_str());
		std::_Exit(1);
	}
	if (!failure.empty())
		throw std::runtime_error(failure);
	return run;
}

TarnwickWind* WindowBenchmark::WaitForFirstFrame()
{
	Clock::time_point limit = Clock::now() + 300s;
	for (;;) {
		for (Window* window : Window::AllWindows()) {
			// The peer is whole once the window is listed; the window itself
			// is whole once it has drawn.
			HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
			if (peer.InvalidateCount() == 0)
				continue;
			auto* document = dynamic_cast<TarnwickWind*>(window);
			if (!document || peer.Title() != BaseName(file))
				throw std::runtime_error("the editor opened another window (\"" + peer.Title() + "\")");
			return document;
		}
		std::vector<AlertRequest> alerts = platform.Alerts().Alerts();
		if (!alerts.empty())
			throw std::runtime_error("the editor said: " + alerts.front().text);
		if (Clock::now() > limit)
			throw std::runtime_error("no window showed the document within 300 s");
		std::this_thread::sleep_for(100us);
	}
}

void WindowBenchmark::TimeFrames(TarnwickWind* window, double* draw, double* copy, double* event)
{
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	std::vector<double> draws, copies, events;
	for (int i = 0; i < framesPerPlace; ++i) {
		// The whole view asked for, as a change of the window's state asks
		// for it (a pointer move draws only what it changes), with the
		// window locked as its own thread would hold it.
		window->WaitUntilIdle();
		Clock::time_point start = Clock::now();
		int before = peer.InvalidateCount();
		window->Lock();
		WindowDirector* director = window->GetDirector();
		{
			DisplayDirector::RefreshCycle cycle(director);
			director->RefreshAll();
		}
		events.push_back(MillisecondsSince(start));
		draws.push_back((double) director->LastDrawTime() / 1000.0);
		copies.push_back((double) director->LastBlitTime() / 1000.0);
		window->Unlock();
		if (peer.InvalidateCount() == before)
			throw std::runtime_error("a whole-view refresh drew no frame");
	}
	*draw = Median(draws);
	*copy = Median(copies);
	*event = Median(events);
}

int WindowBenchmark::ScrollAndWait(TarnwickWind* window, bool byKey, double* seconds, string_slice key)
{
	HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
	int before = peer.InvalidateCount();
	Clock::time_point start = Clock::now();
	if (byKey)
		peer.InjectKey(std::string(key.begin(), key.length()), 0);
	else {
		// The target is set as a control would set it; the steps then come
		// one 'Scr+' message at a time through the window's queue.
		window->Lock();
		WindowDirector* director = window->GetDirector();
		director->SetScrollTarget((float) director->LastScrollPos());
		window->Unlock();
	}
	// Each step queues the next before it ends: the window is idle only
	// once the scroll is over.
	window->WaitUntilIdle();
	*seconds = MillisecondsSince(start) / 1000.0;
	return peer.InvalidateCount() - before;
}

void WindowBenchmark::Print(const std::vector<Run>& runs, int framesPerPlace)
{
	if (runs.empty())
		return;
	const Run& first = runs.front();
	printf("\nWindow (the editor opening the same document as a file; %dx%d view; median of %zu runs)\n",
	       first.viewWidth, first.viewHeight, runs.size());
	printf("  open to first frame          %10.1f ms  (application, window, parse, layout, until its first frame is on "
	       "the window)\n",
	       MedianOf<double>(runs, &Run::openToFirstFrame));
	auto frameLine = [&](const char* place, double Run::*draw, double Run::*copy, double Run::*event) {
		double d = MedianOf<double>(runs, draw);
		double c = MedianOf<double>(runs, copy);
		printf("  one whole-view frame, %-6s %10.3f ms  (draw %.3f + copy %.3f; refresh %.3f ms; median "
		       "of %d frames)\n",
		       place, d + c, d, c, MedianOf<double>(runs, event), framesPerPlace);
	};
	frameLine("top", &Run::drawAtTop, &Run::copyAtTop, &Run::eventAtTop);
	frameLine("end", &Run::drawAtEnd, &Run::copyAtEnd, &Run::eventAtEnd);

	if (first.scrollDistance == 0) {
		printf("  animated scroll              nothing to scroll: the document fits in the view\n");
		return;
	}
	int frames = MedianOf<int>(runs, &Run::scrollFrames);
	double seconds = MedianOf<double>(runs, &Run::scrollSeconds);
	std::vector<double> fps;
	for (const Run& run : runs)
		fps.push_back(run.scrollSeconds > 0 ? run.scrollFrames / run.scrollSeconds : 0);
	printf("  animated scroll to the end   %10.1f fps (%d px in %d frames, %.2f s)\n", Median(fps),
	       first.scrollDistance, frames, seconds);
	// What the step was adapted to, and how much of the scroll crept at the
	// half-pixel minimum step: below 0.5 / (1 - k) px from the target, with
	// k = 0.2 ^ (frame time in seconds).
	int64_t frameTime = MedianOf<int64_t>(runs, &Run::scrollFrameMicroseconds);
	double k = std::pow(0.2, (double) frameTime / 1e6);
	if (frameTime > 0 && k < 1) {
		double creeping = 0.5 / (1 - k);
		printf("  step adapted to a frame of   %10.3f ms  (half-pixel steps for the last %.0f px: about %.0f frames)\n",
		       (double) frameTime / 1000.0, creeping, 2 * std::max(0.0, creeping - 1));
	}
	std::vector<double> endFps;
	for (const Run& run : runs)
		endFps.push_back(run.endKeySeconds > 0 ? run.endKeyFrames / run.endKeySeconds : 0);
	printf("  End key from the top         %10.1f fps (%d frames, %.2f s: its target lies half a document beyond the "
	       "end)\n",
	       Median(endFps), MedianOf<int>(runs, &Run::endKeyFrames), MedianOf<double>(runs, &Run::endKeySeconds));
}
