/*
 * Answers which property value or contents template an element name has, asking the stylesheet
 * named after the root tag first and the default layer second. The default layer is loaded under a
 * lock and shared; each object keeps a plain pointer to it. Answers are remembered per element
 * name in a hash table, so that repeated questions don't search the stylesheets again.
 */
#include "CompositeStylesheet.h"

#include "DOMEditStylesheet.h"
#include "OwnedTreeText.h"
#include "dom/Document.h"
#include "foundation/qstring.h"
#include "sources/XMLFileSource.h"
#include "system/System.h"

#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// The default layer, shared by every stylesheet of the program.
struct SharedLayer {
	std::mutex mutex;
	std::unique_ptr<XMLFileSource> defaultStylesheetSource;
	std::unique_ptr<OwnedTreeText> ownedText;
	std::unique_ptr<DOMEditStylesheet> defaultStylesheet;
};

SharedLayer& Shared()
{
	// Never destroyed: window threads may still read it while the program exits.
	static SharedLayer* layer = new SharedLayer;
	return *layer;
}

String StylesheetPath(string_slice name)
{
	qstring path(System::AppDirectory());
	path += "Stylesheets/";
	path += name;
	String result{string_slice(path)};
	// The result may still borrow the bytes of the local path, which ends with this function.
	result.detach();
	return result;
}

// A root element's name picks a file inside the stylesheet folder, never one
// elsewhere.
bool IsStylesheetName(string_slice name)
{
	// These two hold no slash, yet they name folders.
	if (name.empty() || name == "." || name == "..")
		return false;
	for (char c : name) {
		if (c == '/' || c == '\0')
			return false;
	}
	return true;
}

}  // namespace

void CompositeStylesheet::InitStatics()
{
	SharedLayer& layer = Shared();
	std::lock_guard<std::mutex> lock(layer.mutex);
	if (layer.defaultStylesheet)
		return;
	try {
		// Built in locals first: if a step throws, defaultStylesheet stays null, and that is what
		// lets a later call try again.
		auto source = std::make_unique<XMLFileSource>(StylesheetPath("#default"), false);
		auto ownedText = std::make_unique<OwnedTreeText>(source->GetDocument());
		layer.defaultStylesheet = std::make_unique<DOMEditStylesheet>(source->GetDocument());
		layer.ownedText = std::move(ownedText);
		layer.defaultStylesheetSource = std::move(source);
	}
	catch (...) {
		// Shown without the layer; the next stylesheet tries again.
	}
}

// Stylesheets made earlier must not be asked for anything after this, as their defaultLayer points
// to the object destroyed here.
void CompositeStylesheet::ForgetStatics()
{
	SharedLayer& layer = Shared();
	std::lock_guard<std::mutex> lock(layer.mutex);
	layer.defaultStylesheet.reset();
	layer.defaultStylesheetSource.reset();
	layer.ownedText.reset();
}

CompositeStylesheet::CompositeStylesheet(string_slice rootTagName)
{
	InitStatics();
	{
		SharedLayer& layer = Shared();
		std::lock_guard<std::mutex> lock(layer.mutex);
		defaultLayer = layer.defaultStylesheet.get();
	}
	if (!IsStylesheetName(rootTagName))
		return;
	try {
		source = std::make_unique<XMLFileSource>(StylesheetPath(rootTagName), false);
		stylesheet = std::make_unique<DOMEditStylesheet>(source->GetDocument());
	}
	catch (...) {
		// With both gone, lookups go straight to the default layer.
		stylesheet.reset();
		source.reset();
	}
}

CompositeStylesheet::~CompositeStylesheet()
{
	// The stylesheet was built on the source's document, so it goes first.
	stylesheet.reset();
	source.reset();
}

CompositeStylesheet::ResolvedEntry& CompositeStylesheet::EntryFor(string_slice elementName)
{
	std::string_view name(elementName.begin(), elementName.length());
	if (lastEntry && lastEntry->name == name)
		return *lastEntry;
	uint64_t hash = HashOf(name);
	if (!slots.empty()) {
		size_t mask = slots.size() - 1;
		// The mask works because the table size is a power of two. The upper half of the hash is
		// folded in, since the mask keeps only low bits. Probing ends at a free slot, which the
		// growth rule below guarantees.
		for (size_t i = (size_t) (hash ^ (hash >> 32)) & mask; slots[i].entry; i = (i + 1) & mask) {
			if (slots[i].hash == hash && slots[i].entry->name == name)
				return *(lastEntry = slots[i].entry);
		}
	}
	// Keeps the table at most half full: 64 slots take 32 entries, and the 33rd doubles them to
	// 128. Entries are allocated singly, so pointers to them outlast the growth of either vector.
	if ((entries.size() + 1) * 2 > slots.size()) {
		slots.assign(slots.empty() ? 64 : slots.size() * 2, Slot());
		for (const auto& entry : entries)
			Place(entry.get(), HashOf(entry->name));
	}
	entries.push_back(std::make_unique<ResolvedEntry>());
	lastEntry = entries.back().get();
	lastEntry->name.assign(name);
	Place(lastEntry, hash);
	return *lastEntry;
}

uint64_t CompositeStylesheet::HashOf(std::string_view name)
{
	// FNV-1a: names are a few bytes long.
	uint64_t hash = 0xcbf29ce484222325ull;
	for (char c : name)
		hash = (hash ^ (unsigned char) c) * 0x100000001b3ull;
	return hash;
}

// Needs a free slot and a name not yet in the table; neither is checked.
void CompositeStylesheet::Place(ResolvedEntry* entry, uint64_t hash)
{
	size_t mask = slots.size() - 1;
	size_t i = (size_t) (hash ^ (hash >> 32)) & mask;
	while (slots[i].entry)
		i = (i + 1) & mask;
	slots[i] = Slot{hash, entry};
}

String CompositeStylesheet::PropertyForElement(string_slice property, string_slice elementName)
{
	int id = StylePropertyId::Of(property);
	if (id == StylePropertyId::none)
		return LookUp(property, elementName);
	ResolvedEntry& entry = EntryFor(elementName);
	// A separate flag, because an empty value is an answer worth remembering too.
	if (!entry.known[(size_t) id]) {
		entry.values[(size_t) id] = LookUp(property, elementName);
		entry.known[(size_t) id] = true;
	}
	return entry.values[(size_t) id];
}

String CompositeStylesheet::LookUp(string_slice property, string_slice elementName)
{
	if (stylesheet) {
		String value = stylesheet->PropertyForElement(property, elementName);
		// An empty value counts as not set, so a stylesheet can't blank out a default.
		if (!value.empty())
			return value;
	}
	return defaultLayer ? defaultLayer->PropertyForElement(property, elementName) : String();
}

Element* CompositeStylesheet::ContentsTemplateForElement(string_slice elementName)
{
	ResolvedEntry& entry = EntryFor(elementName);
	// Null is remembered as well, for elements without a template.
	if (!entry.templateKnown) {
		Element* contents = stylesheet ? stylesheet->ContentsTemplateForElement(elementName) : nullptr;
		if (!contents && defaultLayer)
			contents = defaultLayer->ContentsTemplateForElement(elementName);
		entry.contentsTemplate = contents;
		entry.templateKnown = true;
	}
	return entry.contentsTemplate;
}
