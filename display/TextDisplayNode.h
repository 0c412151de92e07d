#pragma once

#include "GlyphList.h"
#include "InlineableDisplayNode.h"
#include "SpellWords.h"
#include "app/BPoint.h"
#include "app/rgb_color.h"
#include "dom/DOMChangeClient.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CompositeDisplayNode;

class Glyph;
struct GlyphDrawContext;
class SpellMarks;
class Text;

// Shows a DOM text (or CDATA section) as glyphs in the font and colour in
// effect for it; the enclosing leaf block places the glyphs on lines.
class TextDisplayNode : public DOMChangeClient, public InlineableDisplayNode {
public:
	explicit TextDisplayNode(Text* text);
	~TextDisplayNode() override;

	DisplayType GetDisplayType() override { return DisplayType::Inline; }
	DisplayType DeclaredDisplayType() override { return DisplayType::Inline; }
	bool IsLeafBlock() override { return false; }
	bool IsDisposable() override { return false; }
	void Load(DisplayDirector* director) override;
	void UpdateProperties() override;
	BlockableDisplayNode* AsBlockableDisplayNode() override { return nullptr; }
	TextDisplayNode* AsTextDisplayNode() override { return this; }
	DisplayNode* FirstChild() override { return nullptr; }
	DisplayNode* LastChild() override { return nullptr; }
	// A text whose block waits to be laid out reads its font when first
	// asked.
	Font* CurFont() override;
	std::shared_ptr<Font> SharedCurFont() override
	{
		CurFont();
		return font;
	}
	const char* ClassName() const override { return "TextDisplayNode"; }

	void InlineLayout(InlineLayoutContext* context) override;
	void InlineDraw(InlineDrawContext* context) override;
	bool CanSelectAcross() override { return true; }
	// Texts hold no hotspots: their elements do.
	Hotspot* InlineFindHotspot(FindHotspotContext* context) override { return nullptr; }
	GlyphRef FirstSelectableGlyph() override;
	GlyphRef LastSelectableGlyph() override;
	GlyphRef LastGlyph() override;
	// The caret before the first glyph, and after the last.
	Selection* StartSelection() override;
	Selection* EndSelection() override;
	// The caret at the point, relative to the leaf block, on this text's
	// lines: in or beside the word hit, on the space hit, or at the end of
	// the line above the point; null when the point misses the text.
	Selection* InlineFindSelection(FindSelectionContext* context) override;
	// The drop point a dragged range or inline element gets at the point:
	// on the space hit, beside the half of the glyph hit, or at the end of
	// the line above the point; null when the point misses the text.
	Destination* InlineFindDestination(FindDestinationContext* context) override;

	void DataInserted(unsigned long offset, String data) override
	{
		editedAt = (long) (offset + data.length());
		TextChanged((long) offset);
	}
	void DataDeleted(unsigned long offset, unsigned long count) override
	{
		editedAt = (long) offset;
		TextChanged((long) offset);
	}
	void DataSet(String data) override
	{
		editedAt = -1;
		TextChanged(-1);
	}
	void NodeDying() override;

	Text* GetText() const { return text; }
	int TextOffset() const { return 0; }
	// Both are read as the glyphs are cut.
	bool IsPreSpace() const
	{
		Glyphs();
		return pre;
	}
	// Whether quotes, apostrophes and double hyphens show as typographic
	// ones; code and preformatted text show them as typed.
	bool ShowsSmartPunctuation() const
	{
		Glyphs();
		return smart;
	}
	rgb_color Color() const { return color; }
	// Cut when first asked for, for a text loaded to be cut late.
	const GlyphList& Glyphs() const
	{
		if (glyphsWaiting)
			const_cast<TextDisplayNode*>(this)->CutWaitingGlyphs();
		return glyphs;
	}
	int OffsetOfGlyph(Glyph* glyph) const;
	Glyph* GlyphBefore(Glyph* glyph) const;
	Glyph* GlyphAfter(Glyph* glyph) const;
	Glyph* GlyphAtOffset(unsigned long offset) const;
	// A new caret at the byte offset; null inside a glyph that cannot
	// hold one (a dash, a quote, a tab or a line break).
	Selection* GetSelectionAtOffset(int offset);
	// The glyph under a point in glyph coordinates (see the layout rules).
	Glyph* GlyphAtPoint(BPoint point);
	GlyphRef FirstGlyph();
	// The width of all the glyphs side by side, in this node's font.
	int OneLineWidth();
	void ClearGlyphs();
	void CreateGlyphs();
	void UpdatePreSpace();
	void UpdateSmartPunctuation();

	// Whether this text's words are checked: its director checks spelling,
	// a dictionary is installed, and neither preformatted text nor the
	// inherited "spell-check: off" keeps it out.
	bool ChecksSpelling();
	// Where a misspelled word is shown: its bytes in the text, and its
	// first line's place and width relative to the leaf block.
	struct MisspelledPlace {
		SpellWords::Range range;
		int x;
		int y;
		int line;
		int width;
	};
	// Every misspelled word, each looked up now if it was not yet.
	std::vector<MisspelledPlace> MisspelledPlaces();
	// The misspelled word holding the byte offset, or ending right at it
	// (a caret just after the word), and the dictionary it was checked in.
	bool MisspelledWordAt(unsigned offset, SpellWords::Range* range, std::string* dictionary);
	// The nearest "xml:lang" or "lang" of the text's elements, or empty.
	std::string Language() const;

	static constexpr rgb_color misspelledColor = {220, 0, 0, 255};

protected:
	// For displays of texts that are not theirs to watch (templates).
	TextDisplayNode(Text* text, bool watchText);
	// The font this node draws in.
	virtual std::shared_ptr<Font> MakeFont();
	// Stops being the text's change client, for owners that delete the text.
	void StopWatching();

private:
	// Finds the glyphs of the text; AddGlyph notes each one to be made.
	void CutGlyphs();
	void AddGlyph(string_slice run, int runClass, int previousClass);
	void CutWaitingGlyphs();
	// The caret a click x pixels into the glyph makes.
	Selection* SelectionInGlyph(Glyph* glyph, Glyph* previous, Glyph* next, int x);
	// The text changed from the byte offset on (-1: anywhere).
	void TextChanged(long changedAt);
	// How far down the leaf block its lines keep their words through a
	// change from the offset on: the lines above the one before the
	// change's own (a shorter first word may move up a line).
	int LinesKeptAbove(CompositeDisplayNode* block, long changedAt);
	// The marks as they stand now, or null when nothing is checked.
	SpellMarks* CurrentSpellMarks();
	// Each mark with the first glyph it covers and its first line's place
	// and width, in order; the visit says whether to go on.
	void VisitMarks(SpellMarks* marks, const std::function<bool(int index, Glyph* first, int width)>& visit);
	void DrawSpellMarks(GlyphDrawContext* context);
	// Whether the word is the one being typed: the caret is in it, where
	// the text was last changed. It is marked once the caret leaves it.
	bool IsBeingTyped(const SpellWords::Range& range);

	Text* text;
	bool watching;
	GlyphList glyphs;
	// Loaded but not cut yet.
	bool glyphsWaiting = false;
	// Where the glyphs stand, end to end.
	std::unique_ptr<char[]> glyphMemory;
	std::shared_ptr<Font> font;
	rgb_color color = {0, 0, 0, 255};
	bool pre = false;
	bool smart = true;
	bool spellCheck = true;
	// Where the last change of the text ended, or -1.
	long editedAt = -1;
	std::unique_ptr<SpellMarks> spellMarks;
};
