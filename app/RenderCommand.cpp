#include "RenderCommand.h"

#include "Bitmap.h"
#include "MemoryEstimate.h"
#include "Platform.h"
#include "ExitKeeper.h"
#include "RenderDirector.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "foundation/InternalException.h"
#include "foundation/OSException.h"
#include "platform/PlatformChoice.h"
#include "sources/XMLFileSource.h"
#include "system/AvailableMemory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool ReadNumber(const char* text, int lowest, int highest, int& number)
{
	errno = 0;
	char* end = nullptr;
	long value = strtol(text, &end, 10);
	if (errno != 0 || end == text || *end != 0 || value < lowest || value > highest)
		return false;
	number = (int) value;
	return true;
}

std::string OneLine(string_slice text)
{
	std::string line;
	for (char c : text)
		line += c == '\n' ? ' ' : c;
	return line;
}

}  // namespace

int RenderCommand::Run()
{
	const char* in = nullptr;
	const char* outPath = nullptr;
	int width = defaultWidth;
	int height = 0;
	int scroll = 0;
	// Images beyond this many pixels a side are refused rather than allocated.
	const int largest = 32000;
	for (int i = 0; i < argc; ++i) {
		const char* argument = argv[i];
		const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
		bool ok = true;
		if (strcmp(argument, "--out") == 0 && value)
			outPath = value;
		else if (strcmp(argument, "--width") == 0 && value)
			ok = ReadNumber(value, 2 * RenderDirector::pageHMargin + 1, largest, width);
		else if (strcmp(argument, "--height") == 0 && value)
			ok = ReadNumber(value, 1, largest, height);
		else if (strcmp(argument, "--scroll") == 0 && value)
			ok = ReadNumber(value, 0, INT_MAX, scroll);
		else if (!in && argument[0] != '-') {
			in = argument;
			continue;
		}
		else
			ok = false;
		if (!ok) {
			fprintf(err, "tarnwick --render: can't use \"%s%s%s\".\n", argument, value ? " " : "", value ? value : "");
			return 2;
		}
		++i;
	}
	if (!in || !outPath) {
		fprintf(err, "usage: tarnwick --render FILE --out PNG [--width W] [--height H] [--scroll Y]\n");
		return 2;
	}

	// What the document and the image will take, before either is made:
	// past what there is, the machine would go down on the way.
	uint64_t need = MemoryEstimate::ForFile(in);
	if (height > 0)
		need += (uint64_t) width * (uint64_t) height * 4;
	if (MemoryEstimate::PassesLimit(need, AvailableMemory::Bytes())) {
		fprintf(err, "%s: Rendering it may need about %s of memory, more than there is free.\n", in,
		        MemoryEstimate::SizeText(need).c_str());
		return 1;
	}

	// Rendering needs no display: without a window system, use the headless one.
	if (!Platform::IsInstalled())
		PlatformChoice::Install(true, &argc, &argv);
	try {
		auto source = std::make_unique<XMLFileSource>(in, false);
		// A stretch of the document needs only the blocks down to its end
		// laid out; the whole document must be, to know its height.
		long long firstView = height == 0 ? 0 : std::min<long long>((long long) scroll + height, INT_MAX);
		auto director =
			std::make_unique<RenderDirector>(source.get(), width, nullptr, height == 0 ? largest : 0, (int) firstView);
		// The trees are left for the process's end when it ends with this.
		auto finish = [&](int status) {
			ExitKeeper::Keep(std::move(director));
			ExitKeeper::Keep(std::move(source));
			return status;
		};
		if (height == 0 && (director->TooTallForOneImage() || director->ImageHeightForDocument() > largest)) {
			fprintf(err, "%s: The document is too long for one image; give --height and --scroll.\n", in);
			return finish(1);
		}
		std::unique_ptr<Bitmap> image = director->Render(scroll, height);
		if (!image->NativeBitmap()->WritePNG(outPath)) {
			fprintf(err, "%s: Couldn't write the image.\n", outPath);
			return finish(1);
		}
		return finish(0);
	}
	catch (const InvalidXMLException& e) {
		fprintf(err, "%s: %s\n", in, OneLine(e.Message()).c_str());
	}
	catch (const NotXMLException& e) {
		fprintf(err, "%s: %s\n", in, e.Reason().c_str());
	}
	catch (const OSException& e) {
		fprintf(err, "%s: %s\n", in, OneLine(e.Text()).c_str());
	}
	catch (const InternalException& e) {
		fprintf(err, "%s: %s\n", in, OneLine(e.Description()).c_str());
	}
	return 1;
}
