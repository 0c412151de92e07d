#include "TextDisplayNode.h"

#include "BlockableDisplayNode.h"
#include "CompositeDisplayNode.h"
#include "FindDestinationContext.h"
#include "FindSelectionContext.h"
#include "GlyphDrawContext.h"
#include "InlineDrawContext.h"
#include "InlineLayoutContext.h"
#include "LineBreak.h"
#include "PreSpace.h"
#include "SmartDoubleQuote.h"
#include "SmartMDash.h"
#include "SmartSingleQuote.h"
#include "SmartenedWord.h"
#include "Space.h"
#include "SpellMarks.h"
#include "Spelling.h"
#include "Tab.h"
#include "Word.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "app/View.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "selection/BetweenGlyphsDestination.h"
#include "selection/BetweenGlyphsSelection.h"
#include "selection/BetweenWordsSelection.h"
#include "selection/CharacterSelection.h"
#include "selection/DraggedNodes.h"
#include "selection/GlyphsSelection.h"
#include "selection/InlineElementSelection.h"
#include "selection/SpaceDestination.h"
#include "selection/PointSelection.h"
#include "style/StyleParser.h"

#include <new>
#include <typeinfo>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// The classes of bytes and of the glyphs made from them.
enum ByteClass {
	None = 0,
	SpaceRun = 1,
	PreSpaceRun = 2,
	LineBreakChar = 3,
	TabChar = 4,
	WordRun = 5,
	SmartenedRun = 6,
	Punctuation = 7,
	Dash = 8,
	SingleQuote = 9,
	DoubleQuote = 10,
	OpeningBracket = 11,
};

}  // namespace

TextDisplayNode::TextDisplayNode(Text* text) : TextDisplayNode(text, true)
{
}

TextDisplayNode::TextDisplayNode(Text* text, bool watchText) : text(text), watching(watchText)
{
	if (watching)
		text->AddChangeClient(this);
}

TextDisplayNode::~TextDisplayNode()
{
	StopWatching();
	ClearGlyphs();
}

void TextDisplayNode::StopWatching()
{
	if (watching && text)
		text->RemoveChangeClient(this);
	watching = false;
}

void TextDisplayNode::NodeDying()
{
	text = nullptr;
	watching = false;
	delete this;
}

void TextDisplayNode::Load(DisplayDirector* director)
{
	ClearGlyphs();
	// A document opened with its first view only cuts each text when its
	// glyphs are first needed, and only then reads how: most of it is not
	// shown for a while.
	if (director && director->CutsGlyphsLate())
		glyphsWaiting = true;
	else {
		UpdatePreSpace();
		UpdateSmartPunctuation();
		CreateGlyphs();
	}
	DisplayNode::Load(director);
}

std::shared_ptr<Font> TextDisplayNode::MakeFont()
{
	// A text has no properties of its own: its font is its parent's.
	if (Parent()) {
		if (std::shared_ptr<Font> parentFont = Parent()->SharedCurFont())
			return parentFont;
	}
	return GetSharedFont();
}

void TextDisplayNode::UpdateProperties()
{
	font = MakeFont();
	for (Glyph* glyph : glyphs)
		glyph->UncacheWidth();
	color = StyleParser::ParseColor(GetInheritedProperty("color"));
	UpdatePreSpace();
	UpdateSmartPunctuation();
	spellCheck = GetInheritedProperty("spell-check") != "off";
	if (spellMarks)
		spellMarks->ForgetDictionary();
	// A text moved between preformatted and ordinary text, or into or out
	// of code, is cut again now: the parent that keeps it reloads only
	// itself.
	if (NeedsLoad()) {
		if (DisplayDirector* director = GetDisplayDirector())
			Load(director);
	}
}

void TextDisplayNode::UpdatePreSpace()
{
	bool newPre = GetInheritedProperty("white-space") == "pre";
	if (newPre != pre) {
		pre = newPre;
		SetNeedsLoad(true);
	}
}

void TextDisplayNode::UpdateSmartPunctuation()
{
	bool newSmart = GetInheritedProperty("smart-punctuation") != "off";
	if (newSmart != smart) {
		smart = newSmart;
		SetNeedsLoad(true);
	}
}

void TextDisplayNode::InlineLayout(InlineLayoutContext* context)
{
	if (!font)
		UpdateProperties();
	context->SetFont(font.get());
	for (Glyph* glyph : Glyphs())
		context->AddGlyph(glyph);
}

Font* TextDisplayNode::CurFont()
{
	// Only a text whose block left its properties for its layout makes its
	// font now; one that was never given any (in a hidden head, say) has
	// none, and its element may have no font to give.
	if (!font) {
		auto* block = dynamic_cast<CompositeDisplayNode*>(EnclosingLeafBlock());
		if (block && block->InlinePropertiesWaiting())
			UpdateProperties();
	}
	return font.get();
}

int TextDisplayNode::OneLineWidth()
{
	if (!font)
		UpdateProperties();
	int width = 0;
	for (Glyph* glyph : Glyphs())
		width += glyph->Width(font.get());
	return width;
}

void TextDisplayNode::InlineDraw(InlineDrawContext* context)
{
	if (!font)
		throw InternalException("TextDisplayNode::UpdateProperties() not called before draw.");
	context->view->SetFont(font.get());
	context->view->SetHighColor(color);
	GlyphDrawContext glyphContext(context->x, context->y, context->view, font.get(), context->top, context->bottom,
	                              (int) context->view->Bounds().right);
	for (Glyph* glyph : Glyphs())
		glyph->Draw(&glyphContext);
	DrawSpellMarks(&glyphContext);
}

// Spelling

bool TextDisplayNode::ChecksSpelling()
{
	if (!text || !spellCheck || pre || !Spelling::Checker())
		return false;
	DisplayDirector* director = GetDisplayDirector();
	return director && director->ChecksSpelling();
}

std::string TextDisplayNode::Language() const
{
	for (Node* node = text ? text->ParentNode() : nullptr; node && node->NodeType() == NodeType::Element;
	     node = node->ParentNode()) {
		auto* element = static_cast<Element*>(node);
		for (const char* name : {"xml:lang", "lang"}) {
			string_slice value = element->GetAttribute(name);
			if (!value.empty())
				return std::string(value.begin(), value.length());
		}
	}
	return std::string();
}

SpellMarks* TextDisplayNode::CurrentSpellMarks()
{
	if (!ChecksSpelling())
		return nullptr;
	if (spellMarks && spellMarks->KnowsDictionary()) {
		spellMarks->Update(text->Data(), spellMarks->Dictionary(), Spelling::Generation());
		return spellMarks->Dictionary().empty() ? nullptr : spellMarks.get();
	}
	std::string dictionary = Spelling::DictionaryFor(Language());
	if (!spellMarks)
		spellMarks = std::make_unique<SpellMarks>();
	spellMarks->Update(text->Data(), dictionary, Spelling::Generation());
	return dictionary.empty() ? nullptr : spellMarks.get();
}

void TextDisplayNode::VisitMarks(SpellMarks* marks, const std::function<bool(int, Glyph*, int)>& visit)
{
	const GlyphList& cut = Glyphs();
	Font* glyphFont = font.get();
	if (!glyphFont)
		return;
	std::vector<SpellMarks::Mark>& list = marks->Marks();
	size_t index = 0;
	unsigned start = 0;
	for (int each = 0; each < (int) list.size(); ++each) {
		const SpellWords::Range& range = list[(size_t) each].range;
		// Marks come in text order: the glyphs before this one's are done.
		while (index < cut.size() && start + (unsigned) cut[index]->NumCharsInText() <= range.start) {
			start += (unsigned) cut[index]->NumCharsInText();
			++index;
		}
		if (index == cut.size())
			return;
		Glyph* first = cut[index];
		int right = first->GetX() + first->Width(glyphFont);
		unsigned end = start + (unsigned) first->NumCharsInText();
		for (size_t next = index + 1; next < cut.size() && end < range.end; ++next) {
			Glyph* glyph = cut[next];
			end += (unsigned) glyph->NumCharsInText();
			if (glyph->GetLine() == first->GetLine())
				right = glyph->GetX() + glyph->Width(glyphFont);
		}
		if (!visit(each, first, right - first->GetX()))
			return;
	}
}

void TextDisplayNode::DrawSpellMarks(GlyphDrawContext* context)
{
	SpellMarks* marks = CurrentSpellMarks();
	if (!marks || marks->Marks().empty())
		return;
	string_slice data = text->Data();
	View* view = context->view;
	bool started = false;
	// Only the words in view are looked up: the others wait until they are
	// scrolled to.
	VisitMarks(marks, [&](int index, Glyph* first, int width) {
		if (context->y + first->GetY() > context->bottom)
			return false;
		if (!first->ShouldDraw(context) || context->x + first->GetX() > context->right)
			return true;
		SpellMarks::Mark& mark = marks->Marks()[(size_t) index];
		if (!marks->IsWrong(mark, data) || width <= 0 || IsBeingTyped(mark.range))
			return true;
		if (!started) {
			view->PushState();
			view->SetHighColor(misspelledColor);
			started = true;
		}
		// Two pixels high, just under the baseline.
		int left = context->x + first->GetX();
		int top = context->y + first->GetY() + font->Ascent() + 1;
		view->FillWave(Rectangle((float) left, (float) top, (float) (left + width - 1), (float) (top + 2)));
		return true;
	});
	if (started)
		view->PopState();
}

std::vector<TextDisplayNode::MisspelledPlace> TextDisplayNode::MisspelledPlaces()
{
	std::vector<MisspelledPlace> places;
	SpellMarks* marks = CurrentSpellMarks();
	if (!marks)
		return places;
	string_slice data = text->Data();
	VisitMarks(marks, [&](int index, Glyph* first, int width) {
		SpellMarks::Mark& mark = marks->Marks()[(size_t) index];
		if (marks->IsWrong(mark, data) && !IsBeingTyped(mark.range))
			places.push_back({mark.range, first->GetX(), first->GetY(), first->GetLine(), width});
		return true;
	});
	return places;
}

bool TextDisplayNode::IsBeingTyped(const SpellWords::Range& range)
{
	if (editedAt < (long) range.start || editedAt > (long) range.end)
		return false;
	DisplayDirector* director = GetDisplayDirector();
	auto* caret = director ? dynamic_cast<PointSelection*>(director->GetSelection()) : nullptr;
	if (caret && caret->GetTextNode() == this && (long) caret->CaretOffset() == editedAt)
		return true;
	// The caret has left the word: coming back to it is no typing.
	editedAt = -1;
	return false;
}

bool TextDisplayNode::MisspelledWordAt(unsigned offset, SpellWords::Range* range, std::string* dictionary)
{
	SpellMarks* marks = CurrentSpellMarks();
	if (!marks)
		return false;
	string_slice data = text->Data();
	for (SpellMarks::Mark& mark : marks->Marks()) {
		if (offset < mark.range.start)
			break;
		if (offset <= mark.range.end && marks->IsWrong(mark, data)) {
			*range = mark.range;
			*dictionary = marks->Dictionary();
			return true;
		}
	}
	return false;
}

int TextDisplayNode::LinesKeptAbove(CompositeDisplayNode* block, long changedAt)
{
	if (!block || changedAt < 0 || glyphs.empty())
		return 0;
	long offset = 0;
	Glyph* changed = glyphs.back();
	for (Glyph* glyph : glyphs) {
		offset += glyph->NumCharsInText();
		if (offset >= changedAt) {
			changed = glyph;
			break;
		}
	}
	const std::vector<int>& bottoms = block->LineBottoms();
	int keptLines = changed->GetLine() - 1;
	if (keptLines <= 0 || (size_t) keptLines > bottoms.size())
		return 0;
	return bottoms[(size_t) keptLines - 1];
}

void TextDisplayNode::TextChanged(long changedAt)
{
	BlockableDisplayNode* block = EnclosingLeafBlock();
	int keptAbove = LinesKeptAbove(dynamic_cast<CompositeDisplayNode*>(block), changedAt);
	if (CompositeDisplayNode* parent = Parent() ? Parent()->AsCompositeDisplayNode() : nullptr)
		parent->ForgetTextBytes();
	bool neverCut = glyphsWaiting;
	ClearGlyphs();
	// A text not cut yet stays so: its first cut reads how to cut it.
	if (neverCut)
		glyphsWaiting = true;
	else
		CreateGlyphs();
	if (block) {
		int height = block->Height();
		block->BlockLayout(false);
		// The lines above the change keep their words, and what follows
		// the block only moves when its height changed.
		block->RefreshMovedBelow(height, keptAbove);
		return;
	}
	// Whitespace between blocks is left out of the tree; once it holds
	// more than whitespace its parent must take it in.
	Node* parent = text && !Parent() && !text->IsIgnorableWhitespace() ? text->ParentNode() : nullptr;
	if (auto* holder = dynamic_cast<CompositeDisplayNode*>(parent ? parent->GetChangeClient() : nullptr))
		holder->ChildInsertedBefore(text, text->NextSibling());
}

// Glyphs

GlyphRef TextDisplayNode::FirstGlyph()
{
	const GlyphList& cut = Glyphs();
	return cut.empty() ? GlyphRef() : GlyphRef(this, cut.front());
}

GlyphRef TextDisplayNode::LastGlyph()
{
	const GlyphList& cut = Glyphs();
	return cut.empty() ? GlyphRef() : GlyphRef(this, cut.back());
}

GlyphRef TextDisplayNode::FirstSelectableGlyph()
{
	for (Glyph* glyph : Glyphs()) {
		if (!glyph->IsWhitespace())
			return GlyphRef(this, glyph);
	}
	return GlyphRef();
}

GlyphRef TextDisplayNode::LastSelectableGlyph()
{
	const GlyphList& cut = Glyphs();
	for (auto glyph = cut.rbegin(); glyph != cut.rend(); ++glyph) {
		if (!(*glyph)->IsWhitespace())
			return GlyphRef(this, *glyph);
	}
	return GlyphRef();
}

int TextDisplayNode::OffsetOfGlyph(Glyph* glyph) const
{
	int offset = 0;
	for (Glyph* each : Glyphs()) {
		if (each == glyph)
			return offset;
		offset += each->NumCharsInText();
	}
	return -1;
}

Glyph* TextDisplayNode::GlyphBefore(Glyph* glyph) const
{
	const GlyphList& cut = Glyphs();
	for (size_t i = 1; i < cut.size(); ++i) {
		if (cut[i] == glyph)
			return cut[i - 1];
	}
	return nullptr;
}

Glyph* TextDisplayNode::GlyphAfter(Glyph* glyph) const
{
	const GlyphList& cut = Glyphs();
	for (size_t i = 0; i + 1 < cut.size(); ++i) {
		if (cut[i] == glyph)
			return cut[i + 1];
	}
	return nullptr;
}

Glyph* TextDisplayNode::GlyphAtOffset(unsigned long offset) const
{
	unsigned long start = 0;
	for (Glyph* glyph : Glyphs()) {
		unsigned long end = start + (unsigned long) glyph->NumCharsInText();
		if (offset >= start && offset < end)
			return glyph;
		start = end;
	}
	return nullptr;
}

Selection* TextDisplayNode::GetSelectionAtOffset(int offset)
{
	const GlyphList& cut = Glyphs();
	int remaining = offset;
	Glyph* before = nullptr;
	for (size_t i = 0; i < cut.size(); ++i) {
		Glyph* glyph = cut[i];
		if (remaining == 0)
			return new BetweenGlyphsSelection(this, before, glyph, true);
		int chars = glyph->NumCharsInText();
		if (remaining < chars) {
			if (Word* word = dynamic_cast<Word*>(glyph))
				return new CharacterSelection(this, word, remaining);
			if (Space* space = dynamic_cast<Space*>(glyph))
				return new BetweenWordsSelection(this, space);
			// Between the two hyphens of a dash, where a hyphen typed
			// before another one leaves it: the caret follows the dash.
			return new BetweenGlyphsSelection(this, glyph, i + 1 < cut.size() ? cut[i + 1] : nullptr, true);
		}
		remaining -= chars;
		before = glyph;
	}
	return new BetweenGlyphsSelection(this, before, nullptr, true);
}

// Carets

Selection* TextDisplayNode::StartSelection()
{
	return new BetweenGlyphsSelection(this, nullptr, FirstGlyph().GetGlyph(), false);
}

Selection* TextDisplayNode::EndSelection()
{
	return new BetweenGlyphsSelection(this, LastGlyph().GetGlyph(), nullptr, true);
}

Selection* TextDisplayNode::InlineFindSelection(FindSelectionContext* context)
{
	const GlyphList& cut = Glyphs();
	int x = context->x - context->leftSpace;
	int y = context->y - context->curY;
	int lineHeight = font ? font->LineHeight() : 0;
	int lineBottom = 0;
	Glyph* previous = nullptr;
	for (size_t i = 0; i < cut.size(); ++i) {
		Glyph* glyph = cut[i];
		if (glyph->GetY() >= lineBottom) {
			lineBottom = glyph->GetY() + lineHeight;
			// Above this line (beside the one before): the end of that line.
			if (y < glyph->GetY()) {
				if (Space* space = dynamic_cast<Space*>(previous))
					return new BetweenWordsSelection(this, space);
				// A line of preformatted text ends before its line break;
				// after the break the caret would show on the next line.
				if (previous && previous->IsLineBreak())
					return new BetweenGlyphsSelection(this, GlyphBefore(previous), previous, true);
				return new BetweenGlyphsSelection(this, previous, glyph, false);
			}
		}
		if (y < lineBottom && x >= glyph->GetX() && x < glyph->GetX() + glyph->Width(font.get()))
			return SelectionInGlyph(glyph, previous, i + 1 < cut.size() ? cut[i + 1] : nullptr, x - glyph->GetX());
		previous = glyph;
	}
	// Beside the line that a closing line break ends: the end of that line
	// too, not the empty line after the break.
	if (previous && previous->IsLineBreak() && y < lineBottom)
		return new BetweenGlyphsSelection(this, GlyphBefore(previous), previous, true);
	return nullptr;
}

Destination* TextDisplayNode::InlineFindDestination(FindDestinationContext* context)
{
	const GlyphList& cut = Glyphs();
	// Only runs of text and inline elements are dropped into text.
	Selection* dragged = context->selection;
	if (!dragged || (typeid(*dragged) != typeid(GlyphsSelection) && typeid(*dragged) != typeid(InlineElementSelection)))
		return nullptr;
	int x = context->x - context->leftSpace;
	int y = context->y - context->curY;
	int lineHeight = font ? font->LineHeight() : 0;
	int lineBottom = 0;
	Glyph* previous = nullptr;
	// A space takes the drop itself; elsewhere it lands between two glyphs.
	auto dropAt = [&](Glyph* before, Glyph* after, Glyph* space) -> Destination* {
		if (DraggedNodes::Cover(dragged, this))
			return nullptr;
		if (auto* hit = dynamic_cast<Space*>(space))
			return new SpaceDestination(dragged, this, hit);
		return new BetweenGlyphsDestination(dragged, this, before, after);
	};
	for (size_t i = 0; i < cut.size(); ++i) {
		Glyph* glyph = cut[i];
		if (glyph->GetY() >= lineBottom) {
			// Above this line (beside the one before): the end of that line.
			if (y < glyph->GetY())
				return dropAt(previous, glyph, previous);
			lineBottom = glyph->GetY() + lineHeight;
		}
		if (y < lineBottom && x >= glyph->GetX() && x < glyph->GetX() + glyph->Width(font.get())) {
			if (dynamic_cast<Space*>(glyph))
				return dropAt(nullptr, nullptr, glyph);
			Glyph* next = i + 1 < cut.size() ? cut[i + 1] : nullptr;
			if (x > glyph->GetX() + glyph->Width(font.get()) / 2)
				return dropAt(glyph, next, next);
			return dropAt(previous, glyph, previous);
		}
		previous = glyph;
	}
	return nullptr;
}

Selection* TextDisplayNode::SelectionInGlyph(Glyph* glyph, Glyph* previous, Glyph* next, int x)
{
	if (Word* word = dynamic_cast<Word*>(glyph)) {
		int offset = word->DisplayToDocOffset((int) font->CharIndexAtX(x, word->GetDisplayWord()));
		if (offset <= 0)
			return new BetweenGlyphsSelection(this, previous, word, false);
		if (offset >= word->NumCharsInText())
			return new BetweenGlyphsSelection(this, word, next, false);
		return new CharacterSelection(this, word, offset);
	}
	if (Space* space = dynamic_cast<Space*>(glyph))
		return new BetweenWordsSelection(this, space);
	// Smart punctuation, tabs and line breaks take no caret of their own.
	return nullptr;
}

Glyph* TextDisplayNode::GlyphAtPoint(BPoint point)
{
	Glyph* result = nullptr;
	int lineBottom = 0;
	int lineHeight = font ? font->LineHeight() : 0;
	for (Glyph* glyph : Glyphs()) {
		if (glyph->GetY() >= lineBottom) {
			lineBottom = glyph->GetY() + lineHeight;
			if (point.y < glyph->GetY())
				return result;
		}
		if (point.y >= lineBottom) {
			if (!glyph->IsWhitespace())
				result = glyph;
			continue;
		}
		int x = glyph->GetX();
		if (point.x >= x && point.x < x + glyph->Width(font.get()))
			return glyph->IsWhitespace() ? result : glyph;
		if (!glyph->IsWhitespace())
			result = glyph;
	}
	return result;
}

void TextDisplayNode::CutWaitingGlyphs()
{
	glyphsWaiting = false;
	// Read for this cut, as a load reads them: no new load is due for
	// them, which would cut the glyphs again under whoever asked for them.
	bool loadDue = NeedsLoad();
	UpdatePreSpace();
	UpdateSmartPunctuation();
	SetNeedsLoad(loadDue);
	CreateGlyphs();
}

void TextDisplayNode::ClearGlyphs()
{
	glyphsWaiting = false;
	// The glyphs stand in one block of the node's: each is only destroyed.
	for (Glyph* glyph : glyphs)
		glyph->~Glyph();
	GlyphList().swap(glyphs);
	glyphMemory.reset();
	if (spellMarks)
		spellMarks->Forget();
}

namespace {

// A glyph to be made: its class, its bytes, and whether a quote opens.
enum GlyphKind {
	SpaceGlyph,
	PreSpaceGlyph,
	LineBreakGlyph,
	TabGlyph,
	DashGlyph,
	WordGlyph,
	PunctuationGlyph,
	SmartenedGlyph,
	SingleQuoteGlyph,
	DoubleQuoteGlyph,
};

struct GlyphPlan {
	GlyphKind kind;
	bool open;
	string_slice run;
};

// What the cutting found, before the glyphs are made.
thread_local std::vector<GlyphPlan> cutPlans;

template <class T>
constexpr size_t Room()
{
	static_assert(alignof(T) <= 8);
	return (sizeof(T) + 7) & ~(size_t) 7;
}

size_t RoomFor(GlyphKind kind)
{
	switch (kind) {
		case SpaceGlyph:
			return Room<Space>();
		case PreSpaceGlyph:
			return Room<PreSpace>();
		case LineBreakGlyph:
			return Room<LineBreak>();
		case TabGlyph:
			return Room<Tab>();
		case DashGlyph:
			return Room<SmartMDash>();
		case WordGlyph:
		case PunctuationGlyph:
			return Room<Word>();
		case SmartenedGlyph:
			return Room<SmartenedWord>();
		case SingleQuoteGlyph:
			return Room<SmartSingleQuote>();
		case DoubleQuoteGlyph:
			return Room<SmartDoubleQuote>();
	}
	return 0;
}

Glyph* MakeGlyph(const GlyphPlan& plan, void* place)
{
	switch (plan.kind) {
		case SpaceGlyph:
			return new (place) Space(plan.run);
		case PreSpaceGlyph:
			return new (place) PreSpace(plan.run);
		case LineBreakGlyph:
			return new (place) LineBreak(plan.run);
		case TabGlyph:
			return new (place) Tab();
		case DashGlyph:
			return new (place) SmartMDash();
		case WordGlyph:
			return new (place) Word(plan.run, false);
		case PunctuationGlyph:
			return new (place) Word(plan.run, true);
		case SmartenedGlyph:
			return new (place) SmartenedWord(plan.run);
		case SingleQuoteGlyph:
			return new (place) SmartSingleQuote(plan.open);
		case DoubleQuoteGlyph:
			return new (place) SmartDoubleQuote(plan.open);
	}
	return nullptr;
}

}  // namespace

void TextDisplayNode::CreateGlyphs()
{
	ClearGlyphs();
	if (!text)
		return;
	// A text's glyphs are made and destroyed together: they stand end to
	// end in one block, without a heap block's header each, in a list of
	// their exact number.
	cutPlans.clear();
	CutGlyphs();
	size_t room = 0;
	for (const GlyphPlan& plan : cutPlans)
		room += RoomFor(plan.kind);
	if (room == 0)
		return;
	glyphMemory.reset(new char[room]);
	glyphs.reserve(cutPlans.size());
	char* place = glyphMemory.get();
	for (const GlyphPlan& plan : cutPlans) {
		glyphs.push_back(MakeGlyph(plan, place));
		place += RoomFor(plan.kind);
	}
}

void TextDisplayNode::CutGlyphs()
{
	String data = text->Data();
	string_slice bytes = data;
	int length = (int) bytes.length();
	int previous = None;
	int runClass = None;
	int runStart = 0;
	bool runHasApostrophe = false;

	auto closeRun = [&](int end) {
		if (runClass == None)
			return;
		int emitted = runClass;
		if (runClass == WordRun && runHasApostrophe)
			emitted = SmartenedRun;
		else if (runClass == SpaceRun && pre)
			emitted = PreSpaceRun;
		AddGlyph(bytes.substr((unsigned int) runStart, (unsigned int) (end - runStart)), emitted, previous);
		previous = emitted;
		runClass = None;
		runHasApostrophe = false;
	};

	for (int i = 0; i < length; ++i) {
		char c = bytes[i];
		int byteClass;
		if (c == ' ' || (!pre && (c == '\t' || c == '\n' || c == '\r')))
			byteClass = SpaceRun;
		else if (c == '\n' || c == '\r')
			byteClass = LineBreakChar;
		else if (c == '\t')
			byteClass = TabChar;
		else if (c == '!' || c == ')' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?' || c == ']')
			byteClass = Punctuation;
		else if (c == '(' || c == '[')
			byteClass = OpeningBracket;
		else if (c == '-' && smart && i + 1 < length && bytes[i + 1] == '-')
			byteClass = Dash;
		else if (c == '"')
			byteClass = smart ? DoubleQuote : Punctuation;
		else if (c == '\'')
			byteClass = runClass == WordRun ? WordRun : smart ? SingleQuote : Punctuation;
		else
			byteClass = WordRun;

		if (runClass != None && byteClass != runClass)
			closeRun(i);
		if (byteClass == SpaceRun || byteClass == WordRun) {
			if (runClass == None) {
				runClass = byteClass;
				runStart = i;
			}
			// Without smart punctuation an apostrophe is shown as typed.
			if (c == '\'' && smart)
				runHasApostrophe = true;
		}
		else if (byteClass == Dash) {
			AddGlyph(bytes.substr((unsigned int) i, 2), Dash, previous);
			previous = Dash;
			++i;
		}
		else {
			AddGlyph(bytes.substr((unsigned int) i, 1), byteClass, previous);
			previous = byteClass;
		}
	}
	closeRun(length);
}

void TextDisplayNode::AddGlyph(string_slice run, int runClass, int previousClass)
{
	if (run.empty())
		return;
	// The glyphs borrow the text's bytes; they are cut again when it changes.
	bool open = previousClass == None || previousClass == SpaceRun || previousClass == OpeningBracket;
	auto add = [&](GlyphKind kind, string_slice bytes) { cutPlans.push_back(GlyphPlan{kind, open, bytes}); };
	switch (runClass) {
		case SpaceRun:
			add(SpaceGlyph, run);
			break;
		case PreSpaceRun:
			add(PreSpaceGlyph, run);
			break;
		case LineBreakChar:
			add(LineBreakGlyph, run);
			break;
		case TabChar:
			add(TabGlyph, run);
			break;
		case Dash:
			add(DashGlyph, run);
			break;
		case WordRun:
			add(WordGlyph, run);
			break;
		case Punctuation:
		case OpeningBracket:
			add(PunctuationGlyph, run);
			break;
		case SmartenedRun:
			if (run[(int) run.length() - 1] == '\'') {
				if (run.length() > 1)
					add(SmartenedGlyph, run.substr(0, run.length() - 1));
				open = false;
				add(SingleQuoteGlyph, run);
			}
			else
				add(SmartenedGlyph, run);
			break;
		case SingleQuote:
			add(SingleQuoteGlyph, run);
			break;
		case DoubleQuote:
			add(DoubleQuoteGlyph, run);
			break;
		default:
			break;
	}
}
