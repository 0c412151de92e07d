/*
 * Chooses the window system at start-up and installs it together with its alert handler.
 * TakeHeadlessFlag strips the flag and returns the choice, which can then be passed to Install.
 * IsHeadless reads what Install recorded and is false before that.
 */
#include "PlatformChoice.h"

#include "EnchantSpellChecker.h"
#include "FontAliases.h"
#include "GtkPlatform.h"
#include "HeadlessPlatform.h"

#include <cstdlib>
#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {
bool headlessChosen = false;
}

bool PlatformChoice::TakeHeadlessFlag(int* argc, char*** argv)
{
	const char* variable = getenv("TARNWICK_HEADLESS");
	bool headless = variable && strcmp(variable, "1") == 0;
	// Compacts the arguments in place and keeps the program name: {app, --headless, a.txt} becomes
	// {app, a.txt} with a count of 2.
	int kept = 1;
	for (int i = 1; i < *argc; ++i) {
		if (strcmp((*argv)[i], "--headless") == 0)
			headless = true;
		else
			(*argv)[kept++] = (*argv)[i];
	}
	// kept is at most the old count here, so the closing null lands no further than the array's
	// own terminator.
	if (*argc > 0) {
		*argc = kept;
		(*argv)[kept] = nullptr;
	}
	return headless;
}

bool PlatformChoice::Install(bool headless, int* argc, char*** argv)
{
	if (Platform::IsInstalled())
		return true;
	headlessChosen = headless;
	// Before the toolkit or any window matches a font.
	FontAliases::LoadOnce();
	if (headless) {
		// Both live as long as the program.
		static HeadlessPlatform* platform = new HeadlessPlatform();
		platform->SetSpellChecker(std::make_unique<EnchantSpellChecker>());
		Platform::Install(platform);
		AlertHandler::Install(&platform->Alerts());
		return true;
	}
	if (!GtkPlatform::CanOpenDisplay(argc, argv))
		return false;
	static GtkPlatform* platform = new GtkPlatform();
	Platform::Install(platform);
	AlertHandler::Install(&platform->Alerts());
	return true;
}

bool PlatformChoice::IsHeadless()
{
	return headlessChosen;
}
