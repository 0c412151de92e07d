// tarnwick_bench [--runs N] [--mb N] [--parsers a,b,...] [--dump DIR] [FILE...]
//
// Parses the same bytes with our parser and with libxml2, pugixml and expat,
// and prints the speed of each, the ratio of ours to each, and what our
// parser allocated.

#include "AllocationCounter.h"
#include "Contender.h"
#include "CorpusGenerator.h"
#include "ProcessRace.h"
#include "TreeCensus.h"

#include "dom/Document.h"
#include "dom/InvalidXMLException.h"
#include "dom/NodePool.h"
#include "dom/XMLParser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Times the chosen XML parsers over the same bytes held in memory, then breaks down what the
// parser named "ours" allocates. main gathers the inputs from the named files or from a seeded
// generator, drops those that a chosen parser refuses, and hands the rest to Race, PrintSpeeds and
// PrintAllocations. Timings are matched to contenders by index alone, so both vectors must keep
// the same order. Named files go through ProcessRace first, while this process has parsed nothing
// yet. Started with --child, the program serves a single contender and skips all of that.
[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

constexpr uint64_t corpusSeed = 20260101;
// Speeds count 10^6 bytes to the megabyte, while --mb counts 1024 * 1024: --mb 1 asks for 1048576
// bytes, about 1.05 of these.
constexpr double megabyte = 1e6;

struct Options {
	int runs = 9;
	size_t corpusBytes = 24 * 1024 * 1024;
	std::vector<std::string> parsers;
	std::string dumpFolder;
	std::vector<std::string> files;
};

// The name is the path as it was given, or an invented file name for a generated document. Parsed
// trees can point into the bytes, so an Input has to outlive them.
struct Input {
	std::string name;
	std::string bytes;
};

// The goals the parser is held to, as ours divided by theirs.
double TargetRatio(const std::string& peer)
{
	// A goal of 1.5 asks for one and a half times the peer's speed. The match is on the whole
	// name, so "pugixml+" does not take the goal of "pugixml".
	if (peer == "libxml2")
		return 1.5;
	if (peer == "pugixml")
		return 1.0;
	// Zero stands for no goal; PrintSpeeds then shows "(none)" in place of a verdict.
	return 0;
}

[[noreturn]] void Usage(const char* problem)
{
	fprintf(stderr, "tarnwick_bench: %s\n", problem);
	fprintf(stderr, "usage: tarnwick_bench [--runs N] [--mb N] [--parsers ours,libxml2,pugixml,pugixml+,expat] [--dump "
	                "DIR] [FILE...]\n");
	exit(2);
}

Options ReadOptions(int argc, char** argv)
{
	Options options;
	for (int i = 1; i < argc; ++i) {
		std::string argument = argv[i];
		// Takes the argument after the current option and moves i past it, so the loop does not
		// read the value as an option or a file. It must run at most once for an option.
		auto value = [&]() -> std::string {
			if (i + 1 >= argc)
				Usage(("missing value after " + argument).c_str());
			return argv[++i];
		};
		if (argument == "--runs") {
			// atoi gives 0 for text that is no number, so the check below refuses that too. Race
			// relies on at least one run for its median.
			options.runs = atoi(value().c_str());
			if (options.runs < 1)
				Usage("--runs needs a count of at least 1");
		}
		else if (argument == "--mb") {
			int mb = atoi(value().c_str());
			if (mb < 1)
				Usage("--mb needs a size of at least 1");
			options.corpusBytes = (size_t) mb * 1024 * 1024;
		}
		else if (argument == "--parsers") {
			std::stringstream list(value());
			std::string name;
			// Names are only collected here; ChosenContenders checks them later. Giving --parsers
			// twice adds to the list, and an empty list means all contenders.
			while (std::getline(list, name, ','))
				options.parsers.push_back(name);
		}
		else if (argument == "--dump")
			options.dumpFolder = value();
		else if (argument == "--help" || argument == "-h")
			Usage("help");
		else if (argument.size() > 1 && argument[0] == '-' && argument != "--")
			Usage(("unknown option " + argument).c_str());
		else
			options.files.push_back(argument);
	}
	return options;
}

std::vector<Input> LoadInputs(const Options& options)
{
	std::vector<Input> inputs;
	for (const std::string& file : options.files) {
		std::ifstream stream(file, std::ios::binary);
		if (!stream) {
			fprintf(stderr, "tarnwick_bench: cannot read %s: %s\n", file.c_str(), strerror(errno));
			exit(1);
		}
		std::ostringstream bytes;
		bytes << stream.rdbuf();
		inputs.push_back({file, bytes.str()});
	}
	// The generator steps in only when no file was named; a file that cannot be opened has already
	// ended the program.
	if (inputs.empty()) {
		CorpusGenerator generator(corpusSeed);
		std::vector<std::string> documents = generator.Generate(options.corpusBytes);
		for (size_t i = 0; i < documents.size(); ++i)
			inputs.push_back({"generated-" + std::to_string(i + 1) + ".xml", std::move(documents[i])});
	}
	return inputs;
}

void Dump(const std::vector<Input>& inputs, const std::string& folder)
{
	for (const Input& input : inputs) {
		// Keeps what follows the last slash: "data/a.xml" becomes "a.xml". Without a slash,
		// find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
		std::string path = folder + "/" + input.name.substr(input.name.find_last_of('/') + 1);
		std::ofstream out(path, std::ios::binary);
		out << input.bytes;
		if (!out) {
			fprintf(stderr, "tarnwick_bench: cannot write %s\n", path.c_str());
			exit(1);
		}
	}
	printf("Wrote %zu inputs to %s\n", inputs.size(), folder.c_str());
}

std::vector<Contender> ChosenContenders(const Options& options)
{
	std::vector<Contender> all = Contender::All();
	if (options.parsers.empty())
		return all;
	// The chosen contenders stand in the order they were named, which is also the order they race
	// and are printed in.
	std::vector<Contender> chosen;
	for (const std::string& name : options.parsers) {
		auto found = std::find_if(all.begin(), all.end(), [&](const Contender& c) { return name == c.Name(); });
		if (found == all.end())
			Usage(("unknown parser " + name).c_str());
		chosen.push_back(*found);
	}
	return chosen;
}

// Keeps only the inputs that every chosen parser accepts, so all of them
// parse the same bytes; this is also the warm-up run.
std::vector<Input> AcceptedInputs(std::vector<Input> inputs, const std::vector<Contender>& contenders)
{
	std::vector<Input> accepted;
	for (Input& input : inputs) {
		bool ok = true;
		for (const Contender& contender : contenders) {
			// The loop goes on after a refusal, so that each parser that refuses the input is
			// reported, not just the first.
			if (!contender.Parse(input.bytes)) {
				fprintf(stderr, "%s: refused by %s; left out of the run\n", input.name.c_str(), contender.Name());
				ok = false;
			}
		}
		if (ok)
			accepted.push_back(std::move(input));
	}
	return accepted;
}

// Seconds for one pass over all inputs; best is the shortest pass.
struct Timing {
	double median = 0;
	double best = 0;
};

// Seconds for one pass over every input, runs times for each parser. The
// parsers take turns within each run so that a slow spell of the machine
// does not fall on one of them only.
std::vector<Timing> Race(const std::vector<Input>& inputs, const std::vector<Contender>& contenders, int runs)
{
	// One list of times per contender, at the contender's own index.
	std::vector<std::vector<double>> seconds(contenders.size());
	for (int run = 0; run < runs; ++run) {
		for (size_t c = 0; c < contenders.size(); ++c) {
			// The clock spans the whole pass, so one figure covers all inputs and large inputs
			// weigh more than small ones.
			auto start = std::chrono::steady_clock::now();
			for (const Input& input : inputs)
				contenders[c].Parse(input.bytes);
			auto stop = std::chrono::steady_clock::now();
			seconds[c].push_back(std::chrono::duration<double>(stop - start).count());
		}
	}
	std::vector<Timing> timings;
	for (std::vector<double>& times : seconds) {
		std::sort(times.begin(), times.end());
		size_t n = times.size();
		// With 9 runs this is times[4], the middle one; with 4 runs it is the mean of times[1] and
		// times[2].
		double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
		timings.push_back({median, times.front()});
	}
	return timings;
}

void PrintSpeeds(const std::vector<Contender>& contenders, const std::vector<Timing>& timings, double megabytes)
{
	auto ours = std::find_if(contenders.begin(), contenders.end(),
	                         [](const Contender& c) { return !strcmp(c.Name(), "ours"); });
	// Stays null when "ours" is not among the contenders; the ratio and target columns are then
	// left blank.
	const Timing* ourTiming = ours != contenders.end() ? &timings[ours - contenders.begin()] : nullptr;

	printf("\n%-9s %12s %10s %12s  %-24s %s\n", "parser", "median MB/s", "best MB/s", "ours/peer", "target",
	       "what it builds");
	for (size_t c = 0; c < contenders.size(); ++c) {
		std::string name = contenders[c].Name();
		double median = megabytes / timings[c].median;
		double best = megabytes / timings[c].best;
		char ratio[32] = "";
		char target[64] = "";
		if (ourTiming && name != "ours") {
			// Ratio of speeds: their time over ours.
			double value = timings[c].median / ourTiming->median;
			// A peer's 0.5 s against our 0.25 s prints 2.00x. The verdict below uses the unrounded
			// value, so 1.497 prints as 1.50x and still misses a goal of 1.5.
			snprintf(ratio, sizeof ratio, "%.2fx", value);
			double goal = TargetRatio(name);
			if (goal > 0)
				snprintf(target, sizeof target, ">= %.1fx: %s", goal, value >= goal ? "met" : "NOT met");
			else
				snprintf(target, sizeof target, "(none)");
		}
		printf("%-9s %12.1f %10.1f %12s  %-24s %s\n", name.c_str(), median, best, ratio, target,
		       contenders[c].Builds());
	}
}

// One more parse of every input with the allocation counter on (tree
// deletion not counted), and a census of the trees it built.
void PrintAllocations(const std::vector<Input>& inputs, double megabytes)
{
	TreeCensus census;
	size_t allocations = 0, bytes = 0, frees = 0, poolBlocks = 0, poolChunks = 0;
	for (const Input& input : inputs) {
		Document* document = nullptr;
		// The pool's counters run on for the thread, so this pass is measured as the difference
		// between readings before and after.
		size_t blocksBefore = NodePool::ThreadBlocks();
		size_t chunksBefore = NodePool::ThreadChunks();
		{
			// The counter lives only in this block, which keeps the census and the deletion of the
			// tree out of its figures. The parser is gone before the figures are read, so what its
			// destructor frees is counted.
			AllocationCounter counter;
			try {
				// The slice points into input.bytes without copying them, and texts of the tree
				// may borrow from there.
				XMLParser parser(string_slice(input.bytes.data(), input.bytes.data() + input.bytes.size()));
				document = parser.Parse();
			}
			catch (const InvalidXMLException&) {
			}
			allocations += counter.Allocations();
			bytes += counter.Bytes();
			frees += counter.Frees();
		}
		// Null when the parse threw; what it allocated until then has been added all the same.
		if (document) {
			census.Count(document);
			delete document;
		}
		// Pooled node blocks bypass operator new; they are allocations all the
		// same. A document's arena counts its blocks when it lets go of them.
		if (NodePool::Pooling()) {
			// Read after the document is deleted, because an arena reports its blocks only on
			// letting go of them; an earlier reading would miss them.
			poolBlocks += NodePool::ThreadBlocks() - blocksBefore;
			poolChunks += NodePool::ThreadChunks() - chunksBefore;
		}
	}

	// Kept apart before the pool's blocks are added, so that the report can show both the sum and
	// this share.
	size_t operatorNew = allocations;
	allocations += poolBlocks;
	size_t nodes = census.Nodes();
	// A text whose references were replaced owns storage: the storage and its
	// bytes. An element with attributes has a map block besides.
	size_t allowed = nodes + census.ElementsWithAttributes() + 2 * census.OwnedTexts();
	printf("\nOur parser's allocations (one parse of every input; deleting the trees not counted):\n");
	// The census counts documents among the others, so one per input is taken off and shown
	// separately.
	printf("  DOM nodes made            %12zu  (elements %zu, attributes %zu, texts %zu, entity references %zu, other "
	       "%zu, documents %zu)\n",
	       nodes, census.Elements(), census.Attributes(), census.Texts(), census.EntityReferences(),
	       census.Others() - inputs.size(), inputs.size());
	printf("  texts of white space only %12zu  (pugixml's default drops these)\n", census.WhitespaceTexts());
	printf("  texts that held references %11zu  (own their bytes; every other text borrows the input)\n",
	       census.OwnedTexts());
	printf("  allocations               %12zu  %.3f per node, %.0f per MB\n", allocations,
	       nodes ? (double) allocations / nodes : 0.0, allocations / megabytes);
	if (NodePool::Pooling())
		printf("    node blocks from the pool %9zu  (%zu chunks of %zu KB taken in this pass)\n", poolBlocks,
		       poolChunks, NodePool::chunkSize / 1024);
	printf("    through operator new      %9zu  (%.1f MB)\n", operatorNew, bytes / megabyte);
	printf("  allowed: nodes + 1 per element with attributes (its map) + 2 per text with references (storage and "
	       "bytes) = %zu\n",
	       allowed);
	// For 1000 nodes, 100 elements with attributes and 20 texts with references, 1140 are allowed;
	// 1200 allocations would show 60 beyond that. The counts are unsigned, so the subtraction is
	// made only on this side of the test.
	if (allocations > allowed) {
		printf("  beyond that               %12zu  NOT only nodes and texts with references\n", allocations - allowed);
		printf(
			"    for comparison: elements with attributes %zu, whose attribute vectors grow %zu times; parsers %zu\n",
			census.ElementsWithAttributes(), census.AttributeVectorGrowths(), inputs.size());
	}
	else
		printf("  beyond that               %12d  only nodes and texts with references\n", 0);
	printf("  frees during the parse    %12zu\n", frees);
}

// The benchmark's own path, to start it again as a child.
std::string SelfPath()
{
	char path[4096];
	ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
	// readlink adds no terminating zero, so the string is built from the length. A failure gives
	// an empty path.
	return length > 0 ? std::string(path, (size_t) length) : std::string();
}

}  // namespace

int main(int argc, char** argv)
{
	// Checked before ReadOptions, which would refuse --child as an unknown option. The second
	// argument names the contender; the other two are handed on to ProcessRace::Child.
	if (argc == 5 && !strcmp(argv[1], "--child")) {
		for (const Contender& contender : Contender::All()) {
			if (contender.Name() == std::string(argv[2]))
				return ProcessRace::Child(contender, argv[4], atoi(argv[3]));
		}
		// No contender has that name.
		return 2;
	}
	Options options = ReadOptions(argc, argv);
	std::vector<Input> inputs = LoadInputs(options);
	bool generated = options.files.empty();
	// Dumped before any input is dropped, so the folder also receives those that a parser refuses.
	if (!options.dumpFolder.empty())
		Dump(inputs, options.dumpFolder);

	std::vector<Contender> contenders = ChosenContenders(options);
	// Files are raced in processes of their own first, before this process
	// has parsed anything.
	if (!generated)
		ProcessRace(SelfPath(), options.runs).Run(options.files, contenders);
	// From here on the inputs are only the accepted ones, and the total below must be summed after
	// this for the speeds to be right.
	inputs = AcceptedInputs(std::move(inputs), contenders);
	if (inputs.empty()) {
		fprintf(stderr, "tarnwick_bench: no input that every parser accepts\n");
		return 1;
	}
	size_t total = 0;
	for (const Input& input : inputs)
		total += input.bytes.size();
	double megabytes = total / megabyte;

	printf("\nIn one process: %zu %s, %.1f MB%s; %d runs each, the parsers taking turns (MB = 10^6 bytes)\n",
	       inputs.size(),
	       generated            ? "generated documents"
	       : inputs.size() == 1 ? "file"
	                            : "files",
	       megabytes, generated ? " (fixed seed)" : "", options.runs);
	std::vector<Timing> timings = Race(inputs, contenders, options.runs);
	PrintSpeeds(contenders, timings, megabytes);

	bool oursChosen =
		std::any_of(contenders.begin(), contenders.end(), [](const Contender& c) { return !strcmp(c.Name(), "ours"); });
	if (oursChosen)
		PrintAllocations(inputs, megabytes);
	return 0;
}
