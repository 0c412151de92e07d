#include "CommandLine.h"
#include "ExitKeeper.h"
#include "TarnwickApp.h"
#include "platform/PlatformChoice.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
	bool headless = PlatformChoice::TakeHeadlessFlag(&argc, &argv);
	// A first argument that is an option names a command-line mode; anything
	// else starts the editor on the files named.
	if (argc >= 2 && strncmp(argv[1], "--", 2) == 0) {
		// The headless window system needs no display, so it is set up at
		// once; the desktop is reached only by what opens windows.
		if (headless)
			PlatformChoice::Install(true, &argc, &argv);
		// The process ends with the command: what it built is left for the
		// end to give back at once.
		ExitKeeper::Allow(true);
		return CommandLine(argc, argv, stdout, stderr).Run();
	}
	if (!PlatformChoice::Install(headless, &argc, &argv)) {
		fprintf(stderr, "tarnwick: Couldn't open the display (is DISPLAY or WAYLAND_DISPLAY set?).\n");
		return 1;
	}
	// The last window's document is left for the process's end too.
	ExitKeeper::Allow(true);
	TarnwickApp app;
	return app.Run(argc, argv);
}
