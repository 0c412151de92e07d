/*
 * Six threads each build a window and flood it with presses, moves, keys, messages and resizes,
 * while the windows handle these on their own threads and redraw through an offscreen bitmap. All
 * views add to one shared atomic counter, and their questions are answered from one script that
 * must be filled before the threads start. Each driving thread ends by asking its window to close.
 * The test then joins the drivers, waits for the windows to go, and checks the time taken, the
 * counter and the number of alerts.
 */
#include "HeadlessFixture.h"
#include "app/Bitmap.h"
#include "app/Font.h"
#include "app/Keys.h"
#include "app/MessageCode.h"
#include "app/NativeView.h"
#include "app/View.h"
#include "app/Window.h"
#include "foundation/Confirmer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr uint32_t askCode = MessageCode("Ask?");
constexpr uint32_t tickCode = MessageCode("Tick");

// Draws the way a document window does: into its offscreen bitmap under
// the bitmap's lock, then copies the bitmap to the window.
class BusyView final : public View {
public:
	BusyView(NativeView* native, std::atomic<int>& handled) : View(native), handled(handled) {}

	void Draw(Rectangle update) override
	{
		Lock();  // the window lock nests
		// The bitmap is made on the first draw and again whenever a resize has left it with
		// another size than the view.
		if (!bitmap || bitmap->GetView()->Width() != Width() || bitmap->GetView()->Height() != Height())
			bitmap = std::make_unique<Bitmap>(Width(), Height(), GetColorSpace());
		bitmap->Lock();
		View* offscreen = bitmap->GetView();
		// The cast wraps, so the red changes from one draw to the next: the seventh draw uses 240,
		// the eighth 280 - 256 = 24.
		offscreen->SetHighColor(rgb_color{(uint8_t) (draws * 40), 0, 0, 255});
		offscreen->FillRect(offscreen->Bounds());
		offscreen->SetFont(&font);
		offscreen->SetHighColor(rgb_color{255, 255, 255, 255});
		offscreen->DrawString("stress", 2, 12);
		offscreen->Sync();
		bitmap->Unlock();
		DrawBitmap(bitmap.get(), update);
		Sync();
		Unlock();
		++draws;
		++handled;
	}
	void MouseDown(int x, int y) override
	{
		// Counted before the loop, so a press counts once however long it is tracked. The loop
		// ends because the driver injects a release after each press.
		++handled;
		while (GetMouseButtons() != 0)
			MouseTrackingPause();
	}
	void KeyDown(string_slice key) override { ++handled; }
	// Not counted in handled, because queued moves may be merged and their number is not
	// predictable.
	void MouseMoved(int transit) override { GetMousePoint(); }
	void MessageReceived(Message* message) override
	{
		++handled;
		if (message->What() == askCode)
			answers += Confirmer::Confirm("Again?", "No", "Yes");
		// The first 20 ticks each send another. With the three that the driver posts, a window
		// sees at most 23 before the chain dies out.
		if (message->What() == tickCode && ticks++ < 20) {
			Message again(tickCode);
			SendMessage(&again);
		}
	}

	std::atomic<int>& handled;
	int draws = 0;
	int ticks = 0;
	int answers = 0;
	Font font{"Tarnwick Test Fixed", 10, Font::Normal};
	std::unique_ptr<Bitmap> bitmap;
};

class BusyWindow : public Window {
public:
	// The edges are inclusive: window 2 spans 20,20 to 139,99, which is 120 by 80 pixels.
	BusyWindow(int index, std::atomic<int>& handled)
		: Window(Rectangle(10 * index, 10 * index, 10 * index + 119, 10 * index + 79), "Busy " + std::to_string(index))
	{
		auto native = new NativeView(Bounds(), "TarnwickView", NativeView::followAllSides,
		                             NativeView::willDraw | NativeView::frameEvents);
		AddChild(native);
		view = new BusyView(native, handled);
	}
	~BusyWindow() override { delete view; }

	BusyView* view;
};

class Stress : public HeadlessTest {};

TEST_F(Stress, ManyWindowsOpenWorkAndCloseAtOnce)
{
	constexpr int windowCount = 6;
	constexpr int rounds = 30;
	// One answer for each "Ask?" to come, 6 * 30 = 180, queued before any window can ask.
	for (int i = 0; i < windowCount * rounds; ++i)
		platform.Alerts().Answer(1);
	// Four things are counted in each round, the press, two keys and the question, so at least 6 *
	// 30 * 4 = 720 are expected.
	std::atomic<int> handled{0};
	std::vector<std::thread> users;
	auto started = std::chrono::steady_clock::now();
	for (int i = 0; i < windowCount; ++i) {
		// The index is captured by value, since the loop changes it while the threads run.
		users.emplace_back([&, i] {
			// Each window is built on a thread of its own and then driven.
			auto window = new BusyWindow(i, handled);
			window->Show();
			HeadlessWindowPeer& peer = HeadlessPlatform::PeerOf(window);
			for (int round = 0; round < rounds; ++round) {
				BPoint where((float) (round % 50), (float) (round % 30));
				peer.InjectMouseDown(where, Keys::primaryButton, 1 + round % 3, 0);
				peer.InjectMouseMoved(where + BPoint(1, 1));
				peer.InjectMouseUp(where + BPoint(1, 1));
				peer.InjectKey("x", 0);
				peer.InjectKey(std::string(Keys::DownArrowKey.begin(), 1), Keys::shiftModifier);
				window->PostMessage(askCode);
				if (round % 10 == 0) {
					window->PostMessage(tickCode);
					// Rounds 0, 10 and 20 ask for 119x79, 129x89 and 139x99; the last two differ
					// from the opening size and force a new bitmap.
					peer.InjectResize(119 + (float) round, 79 + (float) round);
				}
				window->Lock();  // other threads may lock a window too
				window->Unlock();
			}
			// The last use of the window here: once the request is handled the window may be gone.
			peer.InjectCloseRequest();
		});
	}
	// Joined before waiting, so that every window has been created and a count of zero means they
	// have closed.
	for (std::thread& user : users)
		user.join();
	ASSERT_TRUE(Window::WaitForNoWindows(20s)) << Window::CountWindows() << " windows still open";
	auto elapsed = std::chrono::steady_clock::now() - started;
	EXPECT_LT(elapsed, 20s);
	// Every press, key and asked question was handled; draws come on top.
	EXPECT_GE(handled.load(), windowCount * rounds * 4);
	EXPECT_EQ(platform.Alerts().Alerts().size(), (size_t) (windowCount * rounds));
}

}  // namespace
