/*
 * Plays a script against the real application on the headless platform. The script is read and
 * checked in full before a platform is installed; then a second thread plays the steps while the
 * calling thread runs the application. The player's result becomes the exit status once both have
 * ended.
 */
#include "ReplayCommand.h"

#include "Platform.h"
#include "ReplayPlayer.h"
#include "ReplayScript.h"
#include "TarnwickApp.h"
#include "foundation/OSException.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PlatformChoice.h"
#include "sources/FileText.h"

#include <string>
#include <thread>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

int ReplayCommand::Run()
{
	if (argc < 1 || argv[0][0] == '-') {
		fprintf(err, "usage: tarnwick --replay SCRIPT [FILE...]\n");
		return 2;
	}
	const char* scriptPath = argv[0];
	ReplayScript script;
	try {
		FileText file(scriptPath);
		string_slice text = file.Text();
		script.Parse(std::string(text.begin(), text.length()));
	}
	catch (const OSException& e) {
		qstring reason = e.Text();
		fprintf(err, "%s: %.*s\n", scriptPath, reason.length(), reason.data());
		return 2;
	}
	if (!script.Errors().empty()) {
		for (const std::string& error : script.Errors())
			fprintf(err, "%s:%s\n", scriptPath, error.c_str());
		return 2;
	}

	// The script plays the user on the headless window system, whatever
	// else was asked for.
	if (!Platform::IsInstalled())
		PlatformChoice::Install(true, &argc, &argv);
	// A platform installed earlier may be another kind, hence the checked cast.
	auto* platform = dynamic_cast<HeadlessPlatform*>(&Platform::Current());
	if (!platform) {
		fprintf(err, "tarnwick --replay: runs only on the headless window system.\n");
		return 2;
	}
	platform->Alerts().SetDefaultAnswer(0);

	// The application takes the files as it would from the command line.
	std::vector<char*> arguments{const_cast<char*>("tarnwick")};
	// Starts at 1 because argv[0] is the script.
	for (int i = 1; i < argc; ++i)
		arguments.push_back(argv[i]);
	// The closing null isn't counted below: two files make four entries and a count of 3.
	arguments.push_back(nullptr);

	ReplayPlayer player(*platform, scriptPath, out, err);
	player.QueueLeadingAnswers(script.Steps());
	int status = 0;
	TarnwickApp app;
	std::thread playing([&] { status = player.Play(script.Steps()); });
	app.Run((int) arguments.size() - 1, arguments.data());
	// Status is written by the other thread, so it may be read only after the join.
	playing.join();
	fflush(out);
	return status;
}
