/*
 * Runs a whole application on the headless window system and records the calls it gets. Run
 * delivers the files first, then calls ReadyToRun, which opens a window and asks it to close; that
 * window's destructor quits the application, which lets Run return.
 */
#include "HeadlessFixture.h"
#include "app/Application.h"
#include "app/NativeView.h"
#include "app/Window.h"
#include "foundation/InternalException.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Quits the application as the last window goes, the way document windows do.
class LastWindow : public Window {
public:
	LastWindow() : Window(Rectangle(0, 0, 49, 49), "Last") {}
	~LastWindow() override
	{
		// The Window base is still alive here, so this window is still counted and a count of 1
		// means it is the last.
		Application* application = Application::Current();
		if (application && Window::CountWindows() == 1) {
			application->Lock();
			application->Quit();
			application->Unlock();
		}
	}
};

class RecordingApp : public Application {
public:
	RecordingApp() : Application("application/x-vnd.Brannock.TarnwickII") {}

	void RefsReceived(BMessage* message) override
	{
		std::string path;
		// FindString fails at the first index past the last path, which ends the loop.
		for (int i = 0; message->FindString("refs", &path, i); ++i)
			calls.push_back("ref " + path);
	}
	void ReadyToRun() override
	{
		calls.push_back("ready");
		// Closed from the outside, as the user's close box would.
		auto window = new LastWindow();
		window->Show();
		HeadlessPlatform::PeerOf(window).InjectCloseRequest();
	}

	std::vector<std::string> calls;
};

class Applications : public HeadlessTest {};

TEST_F(Applications, FilesArriveBeforeReadyToRunAndTheLastWindowQuits)
{
	RecordingApp application;
	// Files arrive by their full paths, as the desktop hands them over.
	char name[] = "tarnwick", a[] = "/documents/a.xml", b[] = "./notes/../b.xml";
	char* argv[] = {name, a, b, nullptr};
	EXPECT_EQ(application.Run(3, argv), 0);
	std::string here = std::filesystem::current_path().string();
	// The relative path comes out absolute and tidied: "./notes/../b.xml" becomes the current
	// folder plus "/b.xml".
	EXPECT_EQ(application.calls, (std::vector<std::string>{"ref /documents/a.xml", "ref " + here + "/b.xml", "ready"}));
	EXPECT_TRUE(Window::WaitForNoWindows(std::chrono::seconds(5)));
	// The object stays the current application after Run returns, so a second one is still
	// refused.
	EXPECT_EQ(Application::Current(), &application);
	EXPECT_THROW(RecordingApp(), InternalException);  // one per program
}

TEST_F(Applications, WithoutFilesOnlyReadyToRun)
{
	RecordingApp application;
	char name[] = "tarnwick";
	char* argv[] = {name, nullptr};
	application.Run(1, argv);
	EXPECT_EQ(application.calls, std::vector<std::string>{"ready"});
	EXPECT_TRUE(Window::WaitForNoWindows(std::chrono::seconds(5)));
}

}  // namespace
