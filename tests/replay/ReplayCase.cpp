/*
 * Plays a case's script with the real program in a child process, on a temporary copy of the
 * case's folder, and then compares or records what it left. Run has to come first: it fills the
 * work folder, the exit status and the two outputs that Differences and Rebaseline read. Paths and
 * times that change from run to run become fixed marks in the outputs, so that they can be
 * compared as plain text.
 */
#include "ReplayCase.h"

#include "tests/support/ExpectedFile.h"
#include "tests/support/UserFolders.h"
#include "tests/support/ReadText.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Longer than any case should take, even under the sanitizers.
constexpr auto runLimit = 240s;

// The search goes on behind each replacement, so a replacement that holds the searched text isn't
// replaced again.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
	// An empty text is found at every position, so the loop would insert without end. Run passes
	// one when the canonical path can't be had.
	if (what.empty())
		return;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
		text.replace(at, what.size(), with);
}

// The carriage return goes before the test for emptiness, so a blank line ending in CR LF is
// dropped too.
std::vector<std::string> Lines(const std::string& text)
{
	std::vector<std::string> lines;
	std::stringstream in(text);
	std::string line;
	while (std::getline(in, line)) {
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (!line.empty())
			lines.push_back(line);
	}
	return lines;
}

// Width and height of a PNG image, or false when the bytes are none.
bool PNGSize(const std::string& bytes, unsigned* width, unsigned* height)
{
	static const char signature[] = "\x89PNG\r\n\x1a\n";
	// The size is tested first, since compare throws when its position lies past the end. 24 bytes
	// reach just to the end of the height, at 20 to 23.
	if (bytes.size() < 24 || bytes.compare(0, 8, std::string(signature, 8)) != 0 || bytes.compare(12, 4, "IHDR") != 0)
		return false;
	// PNG numbers have their highest byte first: 00 00 02 80 is 640. Without the cast to unsigned
	// char, a byte from 0x80 up could turn negative and spoil the bytes above it.
	auto word = [&](size_t at) {
		return (unsigned) (unsigned char) bytes[at] << 24 | (unsigned) (unsigned char) bytes[at + 1] << 16 |
		       (unsigned) (unsigned char) bytes[at + 2] << 8 | (unsigned) (unsigned char) bytes[at + 3];
	};
	*width = word(16);
	*height = word(20);
	return true;
}

// Outgoing messages are named and dated by the time they were saved:
// " 2026.12.25.13.45.12" reads " @TIME@" and an RFC 5322 date "@DATE@", so
// that expected texts and names can state everything else.
std::string WithoutTimes(std::string text)
{
	static const std::regex stamp(" [0-9]{4}(\\.[0-9]{2}){5}");
	static const std::regex date("(Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{2} [A-Z][a-z]{2} [0-9]{4} "
	                             "[0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}");
	text = std::regex_replace(text, stamp, " @TIME@");
	return std::regex_replace(text, date, "@DATE@");
}

// The outgoing messages the run saved, under "outbox/" beside the case's
// files, their names and texts without their times.
void CopyOutbox(const fs::path& from, const fs::path& to)
{
	std::error_code failed;
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from, failed)) {
		if (!entry.is_regular_file())
			continue;
		fs::path target = to / WithoutTimes(fs::relative(entry.path(), from).string());
		// The stream doesn't make folders, so the message's own has to be there before it is
		// opened.
		fs::create_directories(target.parent_path(), failed);
		std::ofstream(target, std::ios::binary) << WithoutTimes(ReadWhole(entry.path().string()));
	}
}

// Ends in a line break whatever the text, so the next part of a report starts on its own line. A
// missing last break is spelled out because it would be hard to see as the difference.
std::string Shown(const std::string& text)
{
	return text.empty() ? "(nothing)\n" : text.back() == '\n' ? text : text + "\n(no line break at the end)\n";
}

}  // namespace

ReplayCase::ReplayCase(std::string folder) : folder(std::move(folder))
{
}

bool ReplayCase::Run(const std::string& program, std::string* problem)
{
	// Held by the case and not by this call, since the files are compared after Run has returned.
	work = std::make_unique<TempFolder>();
	std::error_code failed;
	fs::copy(folder, work->Path(), fs::copy_options::recursive, failed);
	// These three steer the test and are read from the case's own folder, so the program's copy
	// goes without them.
	fs::remove_all(fs::path(work->Path()) / "expected", failed);
	fs::remove(fs::path(work->Path()) / "read-only", failed);
	fs::remove(fs::path(work->Path()) / "environment", failed);

	std::vector<std::string> arguments = {program, "--headless", "--replay", "script"};
	for (const std::string& line : Lines(ReadWhole(folder + "/args")))
		arguments.push_back(line);
	// The pointers lead into the strings of "arguments", which must not change or go away before
	// execv. The null pointer ends the list.
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);

	// Files the case names are made read-only as their mode says, which
	// the program heeds even for the superuser.
	for (const std::string& name : Lines(ReadWhole(folder + "/read-only")))
		fs::permissions(work->File(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
		                failed);

	// Has to last until the end of Run: documents and outgoing messages are fetched from this home
	// after the program has ended.
	UserFolders folders;
	if (const char* source = getenv("TARNWICK_SOURCE_DIR"))
		folders.Set("TARNWICK_APP_DIRECTORY", source);
	// Each line is split at its first "=", so a value may hold more of them: "A=b=c" sets A to
	// "b=c". Lines without a name or without "=" are passed over.
	for (const std::string& line : Lines(ReadWhole(folder + "/environment"))) {
		size_t equals = line.find('=');
		if (equals != std::string::npos && equals > 0)
			folders.Set(line.substr(0, equals), line.substr(equals + 1));
	}
	// New documents are saved in the case's own "Documents/", where
	// expected files and alerts can name them.
	fs::create_directories(folders.Folder().File(".config"), failed);
	std::ofstream(folders.Folder().File(".config/user-dirs.dirs"))
		<< "XDG_DOCUMENTS_DIR=\"" << work->File("Documents") << "\"\n";
	// Outside the work folder, so the captured output can't clash with the case's files. The paths
	// are built before the fork and the child only reads them.
	TempFolder outputs;
	std::string outPath = outputs.File("stdout");
	std::string errPath = outputs.File("stderr");

	pid_t pid = fork();
	if (pid < 0) {
		*problem = "couldn't start the program";
		return false;
	}
	if (pid == 0) {
		// Only what is safe between fork and exec.
		int outFile = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		int errFile = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (outFile < 0 || errFile < 0 || chdir(work->Path().c_str()) != 0 || dup2(outFile, 1) < 0 ||
		    dup2(errFile, 2) < 0)
			_exit(127);
		execv(argv[0], argv.data());
		// Reached only when execv failed. _exit leaves out the exit handlers and stream buffers
		// copied from the parent; 127 is the status looked for at the end of Run.
		_exit(127);
	}
	auto end = std::chrono::steady_clock::now() + runLimit;
	int waitStatus = 0;
	// waitpid has no time limit of its own, so it is asked every 10 ms without blocking.
	while (waitpid(pid, &waitStatus, WNOHANG) != pid) {
		if (std::chrono::steady_clock::now() > end) {
			kill(pid, SIGKILL);
			// Collects the killed child, so that it is gone before Run returns and its folders are
			// cleared.
			waitpid(pid, &waitStatus, 0);
			*problem = "the program was still running after " + std::to_string(runLimit.count()) + " seconds";
			return false;
		}
		std::this_thread::sleep_for(10ms);
	}
	// A program ended by a signal gets 128 plus the signal's number, as in a shell: SIGKILL, 9,
	// gives 137.
	status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
	// New documents are saved in the documents folder of the home the run
	// had, which goes with it: what they were saved as is kept beside the
	// case's own files.
	fs::path documents = fs::path(folders.Home()) / "Documents";
	if (fs::is_directory(documents, failed))
		fs::copy(documents, fs::path(work->Path()) / "Documents", fs::copy_options::recursive, failed);
	fs::path outbox = fs::path(folders.Home()) / ".local/share/tarnwick/outbox";
	if (fs::is_directory(outbox, failed))
		CopyOutbox(outbox, fs::path(work->Path()) / "outbox");
	out = WithoutTimes(ReadWhole(outPath));
	err = WithoutTimes(ReadWhole(errPath));
	// The folder as the program saw it may be spelled through links.
	std::string canonical = fs::canonical(work->Path(), failed).string();
	// The canonical path goes first because the other may be its tail: with "/private/tmp/a" and
	// "/tmp/a", the reverse order would leave "/private@DIR@".
	for (std::string* text : {&out, &err}) {
		ReplaceAll(*text, canonical, "@DIR@");
		ReplaceAll(*text, work->Path(), "@DIR@");
		ReplaceAll(*text, folders.Home(), "@HOME@");
	}
	// A program may end with 127 itself, so only a run that also printed nothing counts as not
	// started.
	if (status == 127 && out.empty() && err.empty()) {
		*problem = "couldn't run " + program;
		return false;
	}
	return true;
}

std::string ReplayCase::Expected(const std::string& name) const
{
	return ReadWhole(folder + "/expected/" + name);
}

std::vector<std::string> ReplayCase::Differences() const
{
	std::vector<std::string> differences;
	fs::path expected = fs::path(folder) / "expected";
	// Only the first line that isn't empty counts, and it is compared as text: "0" matches, "00"
	// doesn't.
	std::string wantedStatus = Lines(Expected("status")).empty() ? "0" : Lines(Expected("status"))[0];
	if (std::to_string(status) != wantedStatus)
		differences.push_back("exit status " + std::to_string(status) + ", expected " + wantedStatus);
	if (out != Expected("stdout"))
		differences.push_back("standard output differs; expected:\n" + Shown(Expected("stdout")) + "got:\n" +
		                      Shown(out));
	if (fs::exists(expected / "stderr") && err != Expected("stderr"))
		differences.push_back("standard error differs; expected:\n" + Shown(Expected("stderr")) + "got:\n" +
		                      Shown(err));
	std::error_code failed;
	// Walks the expected files and not the copy, so a file the run made beyond them is no
	// difference.
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(expected, failed)) {
		if (!entry.is_regular_file())
			continue;
		std::string name = fs::relative(entry.path(), expected).string();
		if (name == "stdout" || name == "stderr" || name == "status" || name == "same" || name == "different")
			continue;
		std::string producedPath = work->File(name);
		if (!fs::exists(producedPath)) {
			differences.push_back(name + ": not there after the run");
			continue;
		}
		std::string wanted = ReadWhole(entry.path().string());
		std::string got = ReadWhole(producedPath);
		if (entry.path().extension() == ".png") {
			unsigned wantedWidth, wantedHeight, width, height;
			// When the expected file is itself no PNG, an image of any size will do, and
			// Rebaseline then puts the run's image in its place.
			if (!PNGSize(got, &width, &height))
				differences.push_back(name + ": not a PNG image");
			else if (PNGSize(wanted, &wantedWidth, &wantedHeight) && (width != wantedWidth || height != wantedHeight))
				differences.push_back(name + ": " + std::to_string(width) + "x" + std::to_string(height) +
				                      " pixels, expected " + std::to_string(wantedWidth) + "x" +
				                      std::to_string(wantedHeight));
			continue;
		}
		// The mark becomes this run's path in the expected text, so the produced file is compared
		// byte for byte as it was left.
		ReplaceAll(wanted, "@DIR@", work->Path());
		if (got != wanted)
			differences.push_back(name + " differs at " + FirstDifferingLine(wanted, got));
	}
	// Pairs of files the run made that must be alike, or must not.
	for (const char* rule : {"same", "different"}) {
		bool alike = std::string(rule) == "same";
		for (const std::string& pair : Lines(Expected(rule))) {
			std::stringstream names(pair);
			std::string first, second;
			names >> first >> second;
			// A missing file is reported under both rules; otherwise "different" would be met by a
			// file that was never made.
			if (!fs::exists(work->File(first)) || !fs::exists(work->File(second))) {
				differences.push_back(std::string(rule) + ": " + pair + ": not both there after the run");
				continue;
			}
			// Two equal files under "different" give true != false and are reported, as are two
			// unequal ones under "same".
			if ((ReadWhole(work->File(first)) == ReadWhole(work->File(second))) != alike)
				differences.push_back(first + " and " + second + (alike ? " differ" : " are the same"));
		}
	}
	return differences;
}

std::vector<std::string> ReplayCase::Rebaseline() const
{
	std::vector<std::string> changed;
	fs::path expected = fs::path(folder) / "expected";
	auto write = [&](const std::string& name, const std::string& text) {
		std::string path = (expected / name).string();
		if (fs::exists(path) && ReadWhole(path) == text)
			return;
		if (WriteIfChanged(path, text))
			changed.push_back(name);
	};
	// Output and status are also written without a file for them when its absence would fail the
	// case: something was printed, or the status isn't 0. Standard error needs its file, since
	// Differences ignores it otherwise.
	if (fs::exists(expected / "stdout") || !out.empty())
		write("stdout", out);
	if (fs::exists(expected / "stderr"))
		write("stderr", err);
	if (fs::exists(expected / "status") || status != 0)
		write("status", std::to_string(status) + "\n");
	std::error_code failed;
	// Writes only under names found here, so a case starts to check another file only once someone
	// adds one of that name.
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(expected, failed)) {
		if (!entry.is_regular_file())
			continue;
		std::string name = fs::relative(entry.path(), expected).string();
		if (name == "stdout" || name == "stderr" || name == "status" || name == "same" || name == "different")
			continue;
		std::string producedPath = work->File(name);
		if (!fs::exists(producedPath))
			continue;
		std::string got = ReadWhole(producedPath);
		if (entry.path().extension() == ".png") {
			// Only its size is compared: new pixels from other fonts are no change.
			unsigned wantedWidth, wantedHeight, width, height;
			std::string wanted = ReadWhole(entry.path().string());
			// The wanted sizes are read only after PNGSize has set them. A produced file that is
			// no PNG leaves the expected one alone.
			if (PNGSize(got, &width, &height) &&
			    (!PNGSize(wanted, &wantedWidth, &wantedHeight) || width != wantedWidth || height != wantedHeight))
				write(name, got);
			continue;
		}
		// The reverse of what Differences does: with the copy in "/tmp/x", "/tmp/x/a.xhtml" is
		// kept as "@DIR@/a.xhtml" and fits the next run's folder too.
		ReplaceAll(got, work->Path(), "@DIR@");
		write(name, got);
	}
	return changed;
}
