// The layout benchmark: load, properties and layout of a large XHTML
// document, the relayout after a one-character change at its end, and the
// draw of one window of text, all on the headless window system with the
// shipped "html" stylesheet; then the editor's own window on the same
// document (WindowBenchmark).

#include "CorpusGenerator.h"
#include "KeystrokeBenchmark.h"
#include "WindowBenchmark.h"
#include "app/Bitmap.h"
#include "app/Platform.h"
#include "app/RenderDirector.h"
#include "display/DocumentDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "foundation/AlertHandler.h"
#include "foundation/String.h"
#include "foundation/TextEncoding.h"
#include "platform/EnchantSpellChecker.h"
#include "platform/HeadlessPlatform.h"
#include "sources/DocumentSource.h"
#include "style/CompositeStylesheet.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}

// The processor time this thread has had.
double ThreadMilliseconds()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return (double) now.tv_sec * 1e3 + (double) now.tv_nsec / 1e6;
}

class BytesSource : public DocumentSource {
public:
	explicit BytesSource(const std::string& bytes)
		: document(XMLParser(string_slice(bytes.data(), (unsigned int) bytes.size())).Parse()), size(bytes.size())
	{
	}
	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return "bench"; }
	bool Save() override { return true; }
	// As a document read from a file: the copy expects the file's size.
	bool RecoveryXML(std::string* xml, const std::function<bool()>& stop = nullptr) override
	{
		return XMLOf(document.get(), TextEncoding(), xml, stop, size);
	}

private:
	std::unique_ptr<Document> document;
	size_t size;
};

// The last text of the document in document order.
Text* LastText(Node* node)
{
	for (Node* child = node->LastChild(); child; child = child->PreviousSibling()) {
		if (Text* text = LastText(child))
			return text;
	}
	if (node->NodeType() == NodeType::Text && !static_cast<Text*>(node)->IsIgnorableWhitespace())
		return static_cast<Text*>(node);
	return nullptr;
}

int Usage()
{
	fprintf(stderr, "usage: tarnwick_layout_bench [--mb N] [--runs N] [--frames N] [--no-window] [--keys-only]\n"
	                "                             [--small FILE] [--view WxH] [FILE]\n");
	return 2;
}

// A folder of its own for the document the editor opens and for the
// settings it writes when it quits: the user's own stay untouched.
class ScratchFolder {
public:
	ScratchFolder()
	{
		std::string pattern = std::filesystem::temp_directory_path().string() + "/tarnwick-bench-XXXXXX";
		if (!mkdtemp(pattern.data()))
			throw std::runtime_error("cannot make a temporary folder in " +
			                         std::filesystem::temp_directory_path().string());
		path = pattern;
	}
	~ScratchFolder()
	{
		std::error_code ignored;
		std::filesystem::remove_all(path, ignored);
	}
	std::string File(const char* name) const { return path + "/" + name; }

private:
	std::string path;
};

bool ReadWhole(const char* path, std::string* bytes)
{
	FILE* in = fopen(path, "rb");
	if (!in) {
		fprintf(stderr, "tarnwick_layout_bench: cannot read %s\n", path);
		return false;
	}
	char buffer[65536];
	size_t n;
	while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
		bytes->append(buffer, n);
	fclose(in);
	return true;
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
	FILE* out = fopen(path.c_str(), "wb");
	if (!out)
		return false;
	bool written = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
	return fclose(out) == 0 && written;
}

// Keys and Returns handed to a window director, with spelling off and
// then on, in each view size.
int MeasureKeystrokes(HeadlessPlatform& platform, const ScratchFolder& scratch, const std::string& bytes,
                      const std::string& small, const std::vector<std::pair<int, int>>& sizes)
{
	const int keys = 300;
	try {
		std::vector<KeystrokeBenchmark::Result> keystrokes;
		// Then again with spelling checked as the editor checks it (the real
		// dictionaries; the personal word lists in the scratch folder).
		for (bool spelling : {false, true}) {
			if (spelling) {
				setenv("ENCHANT_CONFIG_DIR", scratch.File("enchant").c_str(), 1);
				platform.SetSpellChecker(std::make_unique<EnchantSpellChecker>());
			}
			const char* large = spelling ? "large document, spelling on" : "large document";
			const char* smallName = spelling ? "small document, spelling on" : "small document";
			for (auto [viewWidth, viewHeight] : sizes) {
				keystrokes.push_back(KeystrokeBenchmark::Measure(large, bytes, keys, viewWidth, viewHeight));
				keystrokes.push_back(KeystrokeBenchmark::Measure(smallName, small, keys, viewWidth, viewHeight));
			}
		}
		platform.SetSpellChecker(nullptr);
		KeystrokeBenchmark::Print(keystrokes, keys);
	}
	catch (const std::exception& error) {
		fprintf(stderr, "tarnwick_layout_bench: the keystroke benchmark failed: %s\n", error.what());
		return 1;
	}
	return 0;
}

}  // namespace

int main(int argc, char** argv)
{
	double megabytes = 5;
	int runs = 5;
	int frames = 30;
	bool window = true;
	bool keysOnly = false;
	const char* file = nullptr;
	const char* smallFile = nullptr;
	std::vector<std::pair<int, int>> sizes = {{800, 1000}, {1280, 1024}};
	for (int i = 1; i < argc; ++i) {
		if (strcmp(argv[i], "--mb") == 0 && i + 1 < argc)
			megabytes = atof(argv[++i]);
		else if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
			runs = std::max(1, atoi(argv[++i]));
		else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
			frames = std::max(1, atoi(argv[++i]));
		else if (strcmp(argv[i], "--no-window") == 0)
			window = false;
		else if (strcmp(argv[i], "--keys-only") == 0)
			keysOnly = true;
		else if (strcmp(argv[i], "--small") == 0 && i + 1 < argc)
			smallFile = argv[++i];
		else if (strcmp(argv[i], "--view") == 0 && i + 1 < argc) {
			int w = 0, h = 0;
			if (sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 100 || h < 100)
				return Usage();
			sizes = {{w, h}};
		}
		else if (argv[i][0] != '-' && !file)
			file = argv[i];
		else
			return Usage();
	}
	// The shipped stylesheets, unless the caller points elsewhere.
	setenv("TARNWICK_APP_DIRECTORY", TARNWICK_SOURCE_DIR, 0);
	ScratchFolder scratch;
	setenv("XDG_CONFIG_HOME", scratch.File("config").c_str(), 1);
	setenv("XDG_DATA_HOME", scratch.File("data").c_str(), 1);
	HeadlessPlatform platform;
	Platform::Install(&platform);
	AlertHandler::Install(&platform.Alerts());

	std::string bytes;
	if (file) {
		if (!ReadWhole(file, &bytes))
			return 1;
	}
	else
		bytes = CorpusGenerator(20261222).Document((size_t) (megabytes * 1024 * 1024));
	std::string small;
	if (smallFile) {
		if (!ReadWhole(smallFile, &small))
			return 1;
	}
	else
		small = CorpusGenerator(20261222).Document(16 * 1024);
	if (keysOnly)
		return MeasureKeystrokes(platform, scratch, bytes, small, sizes);

	const int width = 800;
	const int windowHeight = 1000;
	std::vector<double> layout, change, draw;
	std::vector<double> ratio;
	int documentHeight = 0;
	for (int run = 0; run < runs; ++run) {
		BytesSource source(bytes);
		Clock::time_point start = Clock::now();
		auto director = std::make_unique<RenderDirector>(&source, width);
		layout.push_back(MillisecondsSince(start));
		documentHeight = director->GetDocumentHeight();

		Text* last = LastText(source.GetDocument());
		if (last) {
			start = Clock::now();
			last->InsertData(last->Length(), "x");
			change.push_back(MillisecondsSince(start));
			ratio.push_back(change.back() / layout.back());
		}

		int middle = std::max(0, documentHeight / 2 - windowHeight / 2);
		start = Clock::now();
		std::unique_ptr<Bitmap> image = director->Render(middle, windowHeight);
		draw.push_back(MillisecondsSince(start));
	}

	printf("\nLayout (%.1f MB of XHTML, %d px wide, %d px high when laid out; median of %d runs)\n",
	       (double) bytes.size() / 1e6, width, documentHeight, runs);
	printf("  load + properties + layout   %10.1f ms\n", Median(layout));
	if (!change.empty()) {
		printf("  one character at the end     %10.3f ms  (relayout of its paragraph and the refresh request)\n",
		       Median(change));
		printf("  one character / full layout  %10.6f\n", Median(ratio));
	}
	printf("  draw one window (%dx%d)    %10.1f ms\n", width, windowHeight, Median(draw));
	fflush(stdout);

	// A recovery copy: the window's thread serialises the document into
	// memory (the write to disk is the autosaver's). A key that arrives
	// meanwhile stops it: the wait that key sees is the time from its
	// arrival until the serialising has given up and returned, when the
	// window's thread would take the key. Every copy is made on one
	// thread, as the window's thread makes them.
	{
		BytesSource source(bytes);
		std::vector<double> copy;
		size_t copied = 0;
		const int keys = 100;
		std::vector<double> waits;
		std::mutex mutex;
		std::condition_variable changed;
		int asked = -1, started = -1, done = -2;
		std::atomic<bool> arrived{false};
		Clock::time_point returned;
		// The most work done between two asks, in the thread's own time,
		// which other programs taking the processor do not stretch.
		double longestWork = 0;
		std::thread windowThread([&] {
			for (int run = 0; run < runs; ++run) {
				std::string xml;
				Clock::time_point start = Clock::now();
				source.RecoveryXML(&xml);
				copy.push_back(MillisecondsSince(start));
				copied = xml.size();
			}
			for (int run = 0; run < runs; ++run) {
				std::string xml;
				double last = ThreadMilliseconds();
				source.RecoveryXML(&xml, [&] {
					double now = ThreadMilliseconds();
					longestWork = std::max(longestWork, now - last);
					last = now;
					return false;
				});
			}
			for (int key = -1; key < keys; ++key) {
				std::unique_lock<std::mutex> lock(mutex);
				if (key >= 0) {
					started = key;
					changed.notify_all();
					lock.unlock();
					std::string xml;
					source.RecoveryXML(&xml, [&] { return arrived.load(); });
					Clock::time_point now = Clock::now();
					lock.lock();
					returned = now;
				}
				done = key;
				changed.notify_all();
				changed.wait(lock, [&] { return asked > key; });
			}
		});
		auto awaitDone = [&](int key) {
			std::unique_lock<std::mutex> lock(mutex);
			changed.wait(lock, [&] { return done == key; });
		};
		awaitDone(-1);
		double serialising = Median(copy);
		for (int key = 0; key < keys; ++key) {
			arrived = false;
			{
				std::unique_lock<std::mutex> lock(mutex);
				asked = key;
				changed.notify_all();
				changed.wait(lock, [&] { return started == key; });
			}
			// Spread over the whole serialising time.
			std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(serialising * key / keys));
			Clock::time_point arrival = Clock::now();
			arrived = true;
			awaitDone(key);
			std::lock_guard<std::mutex> lock(mutex);
			// A copy done before the key came kept it waiting for nothing.
			waits.push_back(std::max(0.0, std::chrono::duration<double, std::milli>(returned - arrival).count()));
		}
		{
			std::lock_guard<std::mutex> lock(mutex);
			asked = keys;
			changed.notify_all();
		}
		windowThread.join();
		std::sort(waits.begin(), waits.end());
		printf("\nRecovery copy (%.1f MB of XML, serialised on the window's thread)\n", (double) copied / 1e6);
		printf("  document to bytes            %10.1f ms  (median of %d runs)\n", serialising, runs);
		printf("  a key's wait while it runs   %10.3f ms p50 %8.3f ms p99  (%d keys; target: p99 under 2 ms)\n",
		       waits[waits.size() / 2], waits[waits.size() * 99 / 100], keys);
		printf("  most work between two asks   %10.3f ms  (the thread's own time, over %d runs)\n", longestWork, runs);
		fflush(stdout);
	}

	if (int failed = MeasureKeystrokes(platform, scratch, bytes, small, sizes))
		return failed;

	if (!window)
		return 0;
	std::string document = scratch.File("bench.xhtml");
	if (!WriteWhole(document, bytes)) {
		fprintf(stderr, "tarnwick_layout_bench: cannot write %s\n", document.c_str());
		return 1;
	}
	WindowBenchmark bench(platform, document, frames);
	std::vector<WindowBenchmark::Run> measured;
	try {
		for (int run = 0; run < runs; ++run)
			measured.push_back(bench.Measure());
	}
	catch (const std::exception& error) {
		fprintf(stderr, "tarnwick_layout_bench: the window benchmark failed: %s\n", error.what());
		return 1;
	}
	WindowBenchmark::Print(measured, frames);
	return 0;
}
