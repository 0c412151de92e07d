/*
 * Writes small stylesheets into a temporary application folder and checks which properties and
 * contents templates come back for an element. A CompositeStylesheet answers from the file of its
 * document type first and then from the layer read from #default. That layer is static and shared,
 * so the fixture clears it around each test, and #default has to be written before the first
 * stylesheet that should see it. The tests at the end need no files: they cover DOMEditStylesheet
 * without entries and the numbering of property names.
 */
#include "style/CompositeStylesheet.h"
#include "style/DOMEditStylesheet.h"
#include "style/StylePropertyId.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <set>
#include <string>

namespace {

std::string Text(const String& s)
{
	return std::string(s.data(), s.length());
}

// A data folder of its own, with the stylesheets each test writes.
class StylesheetTest : public testing::Test {
protected:
	StylesheetTest()
	{
		folders.Set("TARNWICK_APP_DIRECTORY", folders.Home() + "/app");
		std::filesystem::create_directories(folders.Home() + "/app/Stylesheets");
		// A layer still loaded from an earlier test would hide the #default that this one writes.
		CompositeStylesheet::ForgetStatics();
	}
	// The folders member is destroyed after this body, so the layer is dropped while its folder
	// still exists.
	~StylesheetTest() override { CompositeStylesheet::ForgetStatics(); }

	// The name is a document type, or #default for the shared layer.
	void Write(const std::string& name, const std::string& contents)
	{
		folders.Folder().Write("app/Stylesheets/" + name, contents);
	}
	// Takes the element before the property, the reverse of PropertyForElement.
	std::string Property(CompositeStylesheet& sheet, const char* element, const char* property)
	{
		return Text(sheet.PropertyForElement(property, element));
	}

	UserFolders folders;
};

const char* defaultLayer = "<stylesheet>"
						   "<element name='#default' font-family='DejaVu Serif' font-size='12'/>"
						   "<element name='p' color='black' font-size='10' display='block'/>"
						   "<element name='title'><display-contents>Title: <all-contents/></display-contents></element>"
						   "</stylesheet>";

TEST_F(StylesheetTest, ADocumentTypeWithoutAFileGetsEverythingFromTheDefaultLayer)
{
	Write("#default", defaultLayer);
	CompositeStylesheet memo("memo");
	EXPECT_EQ(Property(memo, "#default", "font-family"), "DejaVu Serif");
	EXPECT_EQ(Property(memo, "p", "color"), "black");
	EXPECT_EQ(Property(memo, "p", "margin-left"), "");
	EXPECT_EQ(Property(memo, "unknown", "color"), "");
	// An ASSERT, because the next line dereferences the template.
	ASSERT_NE(memo.ContentsTemplateForElement("title"), nullptr);
	EXPECT_EQ(Text(memo.ContentsTemplateForElement("title")->TagName()), "display-contents");
}

TEST_F(StylesheetTest, EmptyOrMissingPropertiesFallThroughToTheDefaultLayer)
{
	Write("#default", defaultLayer);
	// The empty display counts as not given, so block comes from the default layer, while 14 wins
	// over the default's 10.
	Write("doc", "<s><element name='p' font-size='14' display=''/></s>");
	CompositeStylesheet doc("doc");
	EXPECT_EQ(Property(doc, "p", "font-size"), "14");
	EXPECT_EQ(Property(doc, "p", "color"), "black");
	EXPECT_EQ(Property(doc, "p", "display"), "block");
}

TEST_F(StylesheetTest, AnswersKeptForOneNameStayWithThatName)
{
	Write("#default", defaultLayer);
	Write("doc", "<s><element name='p' font-size='14' odd-one='x'/><element name='q' font-size='9'/></s>");
	CompositeStylesheet doc("doc");
	// Asked in turns, and each twice: what is kept for p is never q's.
	for (int round = 0; round < 2; ++round) {
		EXPECT_EQ(Property(doc, "p", "font-size"), "14");
		EXPECT_EQ(Property(doc, "q", "font-size"), "9");
		// Neither layer gives q a colour, so black here would be p's kept answer leaking over.
		EXPECT_EQ(Property(doc, "q", "color"), "");
		EXPECT_EQ(Property(doc, "p", "color"), "black");
		// Shares its first letter with p but is a name of its own, without an entry.
		EXPECT_EQ(Property(doc, "pp", "font-size"), "");
		// A name the program does not ask for is found all the same.
		EXPECT_EQ(Property(doc, "p", "odd-one"), "x");
		EXPECT_EQ(Property(doc, "q", "odd-one"), "");
		// The title's template comes from the default layer; p has entries in both layers but a
		// template in neither.
		EXPECT_NE(doc.ContentsTemplateForElement("title"), nullptr);
		EXPECT_EQ(doc.ContentsTemplateForElement("p"), nullptr);
	}
}

TEST_F(StylesheetTest, TheFirstOfTwoSameNamedEntriesWinsWhole)
{
	Write("doc", "<s>"
	             "<element name='p' font-size='14'/>"
	             "<element name='p' font-size='20' color='red'><display-contents>x</display-contents></element>"
	             "</s>");
	CompositeStylesheet doc("doc");
	EXPECT_EQ(Property(doc, "p", "font-size"), "14");
	// No #default is written here, so nothing can fill the gap: the second entry's red is not
	// merged into the first.
	EXPECT_EQ(Property(doc, "p", "color"), "");
	EXPECT_EQ(doc.ContentsTemplateForElement("p"), nullptr);
}

TEST_F(StylesheetTest, OnlyNamedEntriesDirectlyUnderTheRootCount)
{
	Write("doc", "<s>"
	             "<element font-size='1'/>"
	             "<element name=''/>"
	             "<element name='&amp;amp' color='blue'/>"
	             "<group><element name='deep' color='red'/></group>"
	             "<element name='q' color='green'><x><display-contents>no</display-contents></x></element>"
	             "</s>");
	CompositeStylesheet doc("doc");
	// The entry lies one level too deep, inside group.
	EXPECT_EQ(Property(doc, "deep", "color"), "");
	// Asking for an empty name must not find the entry without a name, although that one sets a
	// font size.
	EXPECT_EQ(Property(doc, "", "font-size"), "");
	EXPECT_EQ(Property(doc, "q", "color"), "green");
	// Here display-contents sits inside x. Only one directly under the entry is its template.
	EXPECT_EQ(doc.ContentsTemplateForElement("q"), nullptr);
}

TEST_F(StylesheetTest, ValuesWithReferencesAreReadWhole)
{
	// Such a value cannot be a plain slice of the file's text, since the reference has to become a
	// single character.
	Write("#default", "<s><element name='a' placeholder-text='Tom &amp; Jerry'/></s>");
	CompositeStylesheet doc("doc");
	EXPECT_EQ(Property(doc, "a", "placeholder-text"), "Tom & Jerry");
	// Taken from the shared layer, the value only borrows its bytes.
	EXPECT_FALSE(doc.PropertyForElement("placeholder-text", "a").hasStorage());
}

TEST_F(StylesheetTest, BrokenOrMissingFilesLeaveTheirLayerOut)
{
	// The p entry ahead of the damage is complete, yet it must not count: a file is taken whole or
	// not at all.
	Write("doc", "<s><element name='p' color='red'/></s><<");  // not well formed
	CompositeStylesheet nothing("doc");
	EXPECT_EQ(nothing.DefaultLayer(), nullptr);
	EXPECT_EQ(Property(nothing, "p", "color"), "");
	EXPECT_EQ(nothing.ContentsTemplateForElement("p"), nullptr);

	// A failed default layer is tried again by the next stylesheet.
	Write("#default", defaultLayer);
	CompositeStylesheet later("doc");
	EXPECT_NE(later.DefaultLayer(), nullptr);
	// The doc file is still broken, so the answer is the default's black and not red.
	EXPECT_EQ(Property(later, "p", "color"), "black");
}

TEST_F(StylesheetTest, TheDefaultLayerIsLoadedOnceAndShared)
{
	Write("#default", defaultLayer);
	CompositeStylesheet first("a");
	// Rewritten after the first load, so black from the second stylesheet shows that the file was
	// not read again.
	Write("#default", "<s><element name='p' color='changed'/></s>");
	CompositeStylesheet second("b");
	EXPECT_EQ(first.DefaultLayer(), second.DefaultLayer());
	EXPECT_EQ(Property(second, "p", "color"), "black");
}

TEST_F(StylesheetTest, RootNamesNeverReachOutsideTheStylesheetFolder)
{
	// A well-formed stylesheet really lies one level up. If the path were followed, red would come
	// back; without the file an empty answer would prove nothing.
	folders.Folder().Write("app/outside", "<s><element name='p' color='red'/></s>");
	for (const char* root : {"../outside", "..", ".", ""}) {
		CompositeStylesheet sheet(root);
		EXPECT_EQ(Property(sheet, "p", "color"), "") << root;
	}
}

TEST(DOMEditStylesheet, ADocumentWithoutRootHasNoEntries)
{
	Document empty;
	DOMEditStylesheet sheet(&empty);
	EXPECT_TRUE(sheet.PropertyForElement("color", "p").empty());
	// A null document is accepted and answers like one without entries.
	DOMEditStylesheet none(nullptr);
	EXPECT_EQ(none.ContentsTemplateForElement("p"), nullptr);
}

}  // namespace

TEST(StylePropertyId, NumbersEachNameTheProgramAsksForAndNoOther)
{
	std::set<int> ids;
	for (const char* name : {"display", "font-family", "font-size", "font-style", "font-weight", "color", "margin-top",
	                         "text-align", "text-block", "white-space", "page-break-after", "value"}) {
		int id = StylePropertyId::Of(name);
		EXPECT_NE(id, StylePropertyId::none) << name;
		// The insert reports false for a number already in the set, so two names sharing one
		// number fail here.
		EXPECT_TRUE(ids.insert(id).second) << name;
	}
	// Near misses, a letter too many or in the wrong case, which a lookup comparing only part of a
	// name would let through.
	for (const char* name : {"", "font", "font-sizes", "Font-size", "margin-topp", "margin-lefT", "x"})
		EXPECT_EQ(StylePropertyId::Of(name), StylePropertyId::none) << name;
}
