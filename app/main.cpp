#include "CommandLine.h"
#include "platform/PlatformChoice.h"

#include <cstdio>

int main(int argc, char** argv)
{
	// The headless window system needs no display, so it is set up at once;
	// the desktop is reached only by what opens windows.
	if (PlatformChoice::TakeHeadlessFlag(&argc, &argv))
		PlatformChoice::Install(true, &argc, &argv);
	return CommandLine(argc, argv, stdout, stderr).Run();
}
