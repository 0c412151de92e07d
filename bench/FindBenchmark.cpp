// The find benchmark: looking for a word a large XHTML document does not
// hold, as the find field does for each key typed: the page's text read
// as shown from the laid-out display tree, then searched forward from the
// middle and, wrapping, from the top. Headless, with the shipped "html"
// stylesheet.

#include "CorpusGenerator.h"
#include "app/Platform.h"
#include "app/RenderDirector.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/XMLParser.h"
#include "foundation/AlertHandler.h"
#include "platform/HeadlessPlatform.h"
#include "selection/TextSearch.h"
#include "sources/DocumentSource.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

using Clock = std::chrono::steady_clock;

// What a miss may take, for the user typing into the find field.
constexpr double targetMilliseconds = 50;

class BytesSource : public DocumentSource {
public:
	explicit BytesSource(const std::string& bytes)
		: document(XMLParser(string_slice(bytes.data(), (unsigned int) bytes.size())).Parse())
	{
	}
	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return "bench"; }
	bool Save() override { return true; }

private:
	std::unique_ptr<Document> document;
};

}  // namespace

int main(int argc, char** argv)
{
	double megabytes = 5;
	int runs = 9;
	for (int i = 1; i < argc; ++i) {
		if (strcmp(argv[i], "--mb") == 0 && i + 1 < argc)
			megabytes = atof(argv[++i]);
		else if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
			runs = std::max(1, atoi(argv[++i]));
		else {
			fprintf(stderr, "usage: tarnwick_find_bench [--mb N] [--runs N]\n");
			return 2;
		}
	}
	setenv("TARNWICK_APP_DIRECTORY", TARNWICK_SOURCE_DIR, 0);
	HeadlessPlatform platform;
	Platform::Install(&platform);
	AlertHandler::Install(&platform.Alerts());

	std::string bytes = CorpusGenerator(20261222).Document((size_t) (megabytes * 1024 * 1024));
	BytesSource source(bytes);
	RenderDirector director(&source, 800);
	const std::string absent = TextSearch::Normalize("quixotrap");

	// Cold: the page's text read from the tree, as after an edit; warm: the
	// next key typed, on the text read before (the find field keeps it
	// until the document changes).
	std::vector<double> cold, warm;
	size_t shown = 0;
	auto miss = [&](const TextSearch& search) {
		size_t at = search.FindForward(absent, search.Shown().size() / 2);
		if (at == TextSearch::npos)
			at = search.FindForward(absent, 0);
		return at == TextSearch::npos;
	};
	for (int run = 0; run < runs; ++run) {
		Clock::time_point start = Clock::now();
		TextSearch search(director.GetDocDisplayNode());
		bool missed = miss(search);
		cold.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
		start = Clock::now();
		missed = miss(search) && missed;
		warm.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
		shown = search.Shown().size();
		if (!missed) {
			fprintf(stderr, "tarnwick_find_bench: the absent word was found\n");
			return 1;
		}
	}
	std::sort(cold.begin(), cold.end());
	std::sort(warm.begin(), warm.end());
	printf("\nFind (%.1f MB of XHTML, %.1f MB of shown text; %d runs)\n", (double) bytes.size() / 1e6,
	       (double) shown / 1e6, runs);
	auto line = [](const char* what, const std::vector<double>& times) {
		double median = times[times.size() / 2];
		printf("  %-38s median %8.1f ms   best %8.1f ms   target < %.0f ms: %s\n", what, median, times.front(),
		       targetMilliseconds, median < targetMilliseconds ? "met" : "MISSED");
	};
	line("a word not there, text read afresh", cold);
	line("a word not there, next key", warm);
	return 0;
}
