#include "PlatformChoice.h"

#include "GtkPlatform.h"
#include "HeadlessPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {
bool headless = false;
}

bool PlatformChoice::Install(int* argc, char*** argv)
{
	const char* variable = getenv("TARNWICK_HEADLESS");
	headless = variable && strcmp(variable, "1") == 0;
	int kept = 1;
	for (int i = 1; i < *argc; ++i) {
		if (strcmp((*argv)[i], "--headless") == 0)
			headless = true;
		else
			(*argv)[kept++] = (*argv)[i];
	}
	*argc = kept;
	(*argv)[kept] = nullptr;

	if (headless) {
		// Lives as long as the program.
		static HeadlessPlatform* platform = new HeadlessPlatform();
		Platform::Install(platform);
		AlertHandler::Install(&platform->Alerts());
		return true;
	}
	if (!GtkPlatform::CanOpenDisplay(argc, argv)) {
		fprintf(stderr, "tarnwick: cannot open the display (set DISPLAY, or run with --headless)\n");
		return false;
	}
	static GtkPlatform* platform = new GtkPlatform();
	Platform::Install(platform);
	AlertHandler::Install(&platform->Alerts());
	return true;
}

bool PlatformChoice::IsHeadless()
{
	return headless;
}
