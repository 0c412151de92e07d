/*
 * Measures how long a window director takes over one key, in a view built for the purpose. Measure
 * finds the longest shown text, times letters typed at its end, then times Returns in its middle,
 * undoing each. Timings are sorted before they are returned because Print reads percentiles from
 * them by index. The director works on the view and the window, so it is destroyed before either
 * of them.
 */
#include "KeystrokeBenchmark.h"

#include "app/NativeView.h"
#include "app/Rectangle.h"
#include "app/View.h"
#include "app/Window.h"
#include "app/WindowDirector.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "sources/DocumentSource.h"
#include "system/Preferences.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

using Clock = std::chrono::steady_clock;

class KeysSource : public DocumentSource {
public:
	explicit KeysSource(const std::string& bytes)
		: bytes(bytes), document(XMLParser(string_slice(this->bytes.data(), (unsigned int) this->bytes.size())).Parse())
	{
	}
	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return "keys"; }
	bool Save() override { return true; }

private:
	// Must stay declared before document: members are initialised in this order, and the parser
	// reads from this copy. It also outlives the document on destruction.
	std::string bytes;
	std::unique_ptr<Document> document;
};

class KeysView final : public View {
public:
	using View::View;
};

// The longest text of the document that is shown (with a font: not the
// head's title, say).
Text* LongestText(WindowDirector* director, Node* node, Text* best)
{
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Text) {
			auto* text = static_cast<Text*>(child);
			auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
			// Strictly longer, so the first of several equally long texts wins. The best so far is
			// passed down the recursion and comes back unchanged from a subtree with nothing
			// longer.
			if ((!best || text->Length() > best->Length()) && display && display->CurFont())
				best = text;
		}
		else
			best = LongestText(director, child, best);
	}
	return best;
}

double TimeKey(WindowDirector* director, string_slice key)
{
	Clock::time_point start = Clock::now();
	director->KeyDown(key);
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void PlaceCaret(WindowDirector* director, Text* text, unsigned long offset)
{
	// Looked up on each call, not kept by the caller, because edits happen between calls.
	auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, false));
	if (!display)
		throw std::runtime_error("the paragraph's text is not shown");
	director->SetSelection(display->GetSelectionAtOffset((int) offset));
	director->ClearDeletedSelections();
	// Brought into view, as the window's queue would play the scroll.
	director->ScrollToSelection();
	// Plays the scroll step by step until it reaches its target, so none of it is left for the
	// timed key. The step limit ends the loop if the target is never reached.
	for (int steps = 0; director->GetScrollPos() != director->GetScrollTarget() && steps < 100000; steps++)
		director->ScrollMessageReceived();
}

// Needs ascending values. The index is rounded down: of 300 values, 0.5 picks index 150. The clamp
// keeps a fraction of 1 on the last value, and an empty list gives 0.
double Percentile(const std::vector<double>& sorted, double fraction)
{
	if (sorted.empty())
		return 0;
	size_t index = std::min(sorted.size() - 1, (size_t) (fraction * (double) sorted.size()));
	return sorted[index];
}

}  // namespace

KeystrokeBenchmark::Result KeystrokeBenchmark::Measure(const std::string& name, const std::string& bytes, int keys,
                                                       int width, int height)
{
	Result result;
	result.name = name;
	result.width = width;
	result.height = height;
	// The right and bottom edges name the last pixel: a width of 800 runs from 100 to 899.
	auto* window = new Window(Rectangle(100.0f, 50.0f, (float) (100 + width - 1), (float) (50 + height - 1)), "keys");
	auto* native = new NativeView(window->Bounds(), "TarnwickView", NativeView::followAllSides,
	                              NativeView::willDraw | NativeView::frameEvents);
	window->AddChild(native);
	auto* view = new KeysView(native);
	auto* source = new KeysSource(bytes);
	{
		// The director takes the source.
		auto director = std::make_unique<WindowDirector>(source, view, window);
		Text* text = LongestText(director.get(), source->GetDocument(), nullptr);
		if (!text) {
			// The same order as at the normal end: the director goes before the view and window it
			// was given.
			director.reset();
			delete view;
			delete window;
			throw std::runtime_error("the document shows no text");
		}
		result.paragraphBytes = text->Length();
		// The benchmark's thread plays the window's, which holds its lock
		// while it handles a key.
		window->Lock();
		PlaceCaret(director.get(), text, text->Length());
		for (int i = 0; i < keys; ++i) {
			// Every eighth key is a space, so the typing makes words of seven letters that can
			// wrap, not one endless word.
			result.typing.push_back(TimeKey(director.get(), i % 8 == 7 ? " " : "x"));
			result.typingPixels += (double) director->LastDrawnRegion().Area();
		}
		// Return in the middle of the paragraph, each one undone (untimed)
		// so that every Return cuts the same long paragraph.
		for (int i = 0; i < keys; ++i) {
			PlaceCaret(director.get(), text, text->Length() / 2);
			result.returns.push_back(TimeKey(director.get(), "\n"));
			result.returnPixels += (double) director->LastDrawnRegion().Area();
			// Comes after the drawn region has been read, so that the sum counts the Return's
			// frame and not the undo's.
			director->Undo();
		}
		window->Unlock();
	}
	delete view;
	delete window;
	Preferences::DeletePreferences();
	std::sort(result.typing.begin(), result.typing.end());
	std::sort(result.returns.begin(), result.returns.end());
	return result;
}

void KeystrokeBenchmark::Print(const std::vector<Result>& results, int keys)
{
	printf("\nKeystroke to frame (%d keys each, from the key's delivery to the frame copied to the window)\n", keys);
	printf("  %-58s %10s %10s %10s %10s %12s\n", "", "typing p50", "p99", "Return p50", "p99", "drawn/view");
	for (const Result& result : results) {
		std::string label = result.name + ", " + std::to_string(result.width) + "x" + std::to_string(result.height) +
		                    " (" + std::to_string(result.paragraphBytes) + " B paragraph)";
		// How much of the view a key's frame drew, on average: letters,
		// then Returns.
		double view = (double) result.width * result.height;
		// The pixel sums become an average share of the view: 2400000 pixels over 300 keys are
		// 8000 a key, or 1.0% of an 800x1000 view. This needs at least one key in each result.
		printf("  %-58s %8.3f ms %7.3f ms %8.3f ms %7.3f ms %5.1f%% %5.1f%%\n", label.c_str(),
		       Percentile(result.typing, 0.5), Percentile(result.typing, 0.99), Percentile(result.returns, 0.5),
		       Percentile(result.returns, 0.99), 100 * result.typingPixels / view / (double) result.typing.size(),
		       100 * result.returnPixels / view / (double) result.returns.size());
	}
	printf("  target: p99 under 2 ms, and no growth with the document's size\n");
	fflush(stdout);
}
