/*
 * Times each parser on each file in a fresh child process and prints a table of speeds and memory
 * with ratios against "ours". Run calls Measure for each pair; Measure starts the program again
 * with --child and reads its standard output through a pipe. On the other end, Child prints one
 * line of three numbers, or "refused". The two sides share only that line and the exit status, so
 * the printf in Child and the sscanf in Measure must change together.
 */
#include "ProcessRace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

constexpr double megabyte = 1e6;

double ResidentBytes()
{
	// The second field of statm counts resident pages, so 500 pages of 4096 bytes give 2,048,000.
	// A failed read yields 0.
	long pages = 0, resident = 0;
	FILE* statm = fopen("/proc/self/statm", "r");
	if (!statm)
		return 0;
	if (fscanf(statm, "%ld %ld", &pages, &resident) != 2)
		resident = 0;
	fclose(statm);
	return (double) resident * (double) sysconf(_SC_PAGESIZE);
}

double Seconds(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts its own copy. An even count averages the middle two: {1, 2, 4, 8} gives 3. The list must
// not be empty, which Child ensures by refusing fewer than one warm run.
double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	size_t n = values.size();
	return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ours keeps pointers into the input's bytes instead of copying its texts,
// so the input must live as long as the tree: it counts as held.
bool BorrowsTheInput(const std::string& parser)
{
	return parser == "ours";
}

// Zero stands for no target, and Run then leaves the verdict column blank.
double TargetSpeedRatio(const std::string& peer)
{
	return peer == "pugixml" ? 1.0 : 0;
}

double TargetMemoryRatio(const std::string& peer)
{
	return peer == "pugixml" ? 1.2 : 0;
}

std::string Verdict(bool met)
{
	return met ? "met" : "NOT met";
}

}  // namespace

int ProcessRace::Child(const Contender& contender, const std::string& file, int warmRuns)
{
	if (warmRuns < 1) {
		fprintf(stderr, "tarnwick_bench: --child needs at least one warm run\n");
		return 1;
	}
	std::ifstream stream(file, std::ios::binary);
	if (!stream) {
		fprintf(stderr, "tarnwick_bench: cannot read %s: %s\n", file.c_str(), strerror(errno));
		return 1;
	}
	std::ostringstream read;
	read << stream.rdbuf();
	std::string bytes = read.str();

	// Taken after the input is in memory, so the difference below leaves the input out.
	double before = ResidentBytes();
	auto start = std::chrono::steady_clock::now();
	Contender::Release release = contender.Hold(bytes);
	double first = Seconds(start);
	// An empty release means the parser refused the input. The exit status stays 0, and Measure
	// notices because "refused" doesn't scan as numbers.
	if (!release) {
		printf("refused\n");
		return 0;
	}
	// Must come before release(), while the tree is still held.
	double held = ResidentBytes() - before;
	if (BorrowsTheInput(contender.Name()))
		held += (double) bytes.size();
	release();

	std::vector<double> warm;
	for (int run = 0; run < warmRuns; ++run) {
		start = std::chrono::steady_clock::now();
		contender.Parse(bytes);
		warm.push_back(Seconds(start));
	}
	printf("%.9f %.9f %.0f\n", first, Median(warm), held);
	return 0;
}

ProcessRace::Result ProcessRace::Measure(const std::string& parser, const std::string& file) const
{
	Result result;
	int pipeEnds[2];
	if (pipe(pipeEnds) != 0)
		return result;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
	posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
	std::string runs = std::to_string(warmRuns);
	// These pointers borrow from self, parser, runs and file, which all outlive the spawn call.
	const char* argv[] = {self.c_str(), "--child", parser.c_str(), runs.c_str(), file.c_str(), nullptr};
	pid_t child = 0;
	int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
	posix_spawn_file_actions_destroy(&actions);
	// The parent's write end has to go before the read loop: while it stays open, read() never
	// reports the end of the output.
	close(pipeEnds[1]);
	if (spawned != 0) {
		close(pipeEnds[0]);
		// posix_spawn returns its error number, hence strerror(spawned) and not errno.
		fprintf(stderr, "tarnwick_bench: cannot start %s: %s\n", self.c_str(), strerror(spawned));
		return result;
	}
	std::string line;
	char buffer[256];
	ssize_t got;
	// Drains the pipe to its end before waiting, so a child can't block on a full pipe while the
	// parent waits for it.
	while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
		line.append(buffer, (size_t) got);
	close(pipeEnds[0]);
	int status = 0;
	waitpid(child, &status, 0);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return result;
	result.ok = sscanf(line.c_str(), "%lf %lf %lf", &result.firstSeconds, &result.warmSeconds, &result.heldBytes) == 3;
	return result;
}

void ProcessRace::Run(const std::vector<std::string>& files, const std::vector<Contender>& contenders) const
{
	printf("\nEach parser in a process of its own for each file: the process's first parse, then %d warm\n"
	       "passes of parse and free (median), and what holding the tree costs in resident memory\n"
	       "(ours counts the input too, as its texts point into it). Ratios are ours against the peer:\n"
	       "speed as ours/peer, memory as ours/peer (targets: speed >= 1.0x pugixml, memory <= 1.2x pugixml).\n",
	       warmRuns);
	printf("\n%-16s %-9s %11s %9s %-9s %11s %9s %-9s %9s %9s %-9s\n", "file", "parser", "first MB/s", "ours/peer",
	       "target", "warm MB/s", "ours/peer", "target", "held MB", "ours/peer", "target");
	for (const std::string& file : files) {
		std::ifstream stream(file, std::ios::binary | std::ios::ate);
		// Opened at its end, so the position is the file's size.
		double size = stream ? (double) stream.tellg() : 0;
		// Without a slash, npos + 1 wraps to 0 and the whole name is shown.
		std::string shown = file.substr(file.find_last_of('/') + 1);
		std::vector<Result> results;
		for (const Contender& contender : contenders)
			results.push_back(Measure(contender.Name(), file));
		// Points into results, which no longer grows from here on.
		const Result* ours = nullptr;
		for (size_t c = 0; c < contenders.size(); ++c) {
			if (!strcmp(contenders[c].Name(), "ours") && results[c].ok)
				ours = &results[c];
		}
		for (size_t c = 0; c < contenders.size(); ++c) {
			const Result& result = results[c];
			std::string name = contenders[c].Name();
			if (!result.ok) {
				printf("%-16s %-9s refused, or its process failed\n", shown.c_str(), name.c_str());
				continue;
			}
			std::string firstRatio, warmRatio, heldRatio, firstTarget, warmTarget, heldTarget;
			if (ours && name != "ours") {
				char text[32];
				// Speed is the inverse of time, so the peer's seconds go on top: 0.030 s against
				// our 0.020 s gives 1.50x.
				double first = result.firstSeconds / ours->firstSeconds;
				double warm = result.warmSeconds / ours->warmSeconds;
				snprintf(text, sizeof text, "%.2fx", first);
				firstRatio = text;
				snprintf(text, sizeof text, "%.2fx", warm);
				warmRatio = text;
				if (TargetSpeedRatio(name) > 0) {
					// Judged on the unrounded ratio: 0.996 prints as 1.00x but is NOT met.
					firstTarget = Verdict(first >= TargetSpeedRatio(name));
					warmTarget = Verdict(warm >= TargetSpeedRatio(name));
				}
				if (result.heldBytes > 0 && name != "expat") {
					// Memory divides the other way round, so lower is better: 11 MB against 10 MB
					// gives 1.10x.
					double held = ours->heldBytes / result.heldBytes;
					snprintf(text, sizeof text, "%.2fx", held);
					heldRatio = text;
					if (TargetMemoryRatio(name) > 0)
						heldTarget = Verdict(held <= TargetMemoryRatio(name));
				}
			}
			printf("%-16s %-9s %11.1f %9s %-9s %11.1f %9s %-9s %9.1f %9s %-9s\n", shown.c_str(), name.c_str(),
			       size / megabyte / result.firstSeconds, firstRatio.c_str(), firstTarget.c_str(),
			       size / megabyte / result.warmSeconds, warmRatio.c_str(), warmTarget.c_str(),
			       result.heldBytes / megabyte, heldRatio.c_str(), heldTarget.c_str());
		}
	}
}
