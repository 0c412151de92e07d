/*
 * Loads the shipped font aliases and checks which installed faces the families then resolve to,
 * and separately how the alias file is found and when it is refused. The fixture loads the file
 * before each of its tests; the plain tests call FontAliases directly on files in temporary
 * folders. The shipped file is reached through an environment variable that has to be set for the
 * run.
 */
#include "HeadlessFixture.h"
#include "app/Font.h"
#include "platform/FontAliases.h"
#include "tests/support/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string SourceDir()
{
	// getenv gives null for an unset variable, which cannot become a std::string; the empty string
	// stands for it and the tests check for that.
	const char* source = getenv("TARNWICK_SOURCE_DIR");
	return source ? source : "";
}

std::string ShippedFile()
{
	return SourceDir() + "/" + FontAliases::fileName;
}

// The shipped aliases added to this process's font configuration, and the
// headless window system to resolve fonts through.
class FontAliasesTest : public HeadlessTest {
protected:
	void SetUp() override
	{
		// A fatal failure in SetUp keeps the test body from running, so an unset variable gives
		// this hint and not a row of wrong faces.
		ASSERT_FALSE(SourceDir().empty()) << "run through ctest";
		ASSERT_TRUE(FontAliases::Load(ShippedFile()));
	}
};

TEST_F(FontAliasesTest, TheControlFamiliesResolveToInstalledFaces)
{
	struct Case {
		const char* family;
		int size;
		int style;
		const char* face;
	} cases[] = {
		{"Dutch801 Rm BT", 12, Font::Normal, "DejaVu Serif"},
		{"Dutch801 Rm BT", 12, Font::Bold, "DejaVu Serif"},
		{"Swis721 BT", 10, Font::Bold, "DejaVu Sans"},
		{"Swis721 BT", 10, Font::Normal, "DejaVu Sans"},
	};
	for (const Case& c : cases) {
		Font font(c.family, c.size, c.style);
		EXPECT_EQ(font.NativeFont()->FamilyName(), c.face) << c.family << " " << c.style;
		// The mask picks the bold bit out of the style, so the resolved face must be bold exactly
		// when it was asked for.
		EXPECT_EQ(font.NativeFont()->IsBold(), (c.style & Font::Bold) != 0) << c.family << " " << c.style;
		EXPECT_GT(font.Ascent(), 0) << c.family;
		EXPECT_GT(font.WidthOf("Changed"), 0) << c.family;
	}
	// Two faces, not one name falling to the same default.
	Font serif("Dutch801 Rm BT", 12, Font::Normal);
	Font sans("Swis721 BT", 12, Font::Normal);
	EXPECT_NE(serif.WidthOf("Changed Unsent Sent"), sans.WidthOf("Changed Unsent Sent"));
}

TEST_F(FontAliasesTest, TheTestFamilyKeepsItsFixedMetrics)
{
	// This family must still resolve to itself with the aliases loaded, since other tests count on
	// its exact widths.
	Font font("Tarnwick Test Fixed", 16, Font::Normal);
	EXPECT_EQ(font.Ascent(), 11);
	EXPECT_EQ(font.LineHeight(), 13);
	EXPECT_EQ(font.WidthOf("abc"), 24);
	EXPECT_EQ(font.NativeFont()->FamilyName(), "Tarnwick Test Fixed");
}

TEST(FontAliasFile, AMissingOrBrokenFileIsRefused)
{
	TempFolder folder;
	EXPECT_FALSE(FontAliases::Load(folder.File("none.conf")));
	// The alias and fontconfig elements are never closed, so this is not well-formed XML.
	folder.Write("broken.conf", "<fontconfig><alias><family>Swis721 BT</family>");
	EXPECT_FALSE(FontAliases::Load(folder.File("broken.conf")));
}

TEST(FontAliasFile, IsFoundInTheDataFolderBesideOrAboveTheProgram)
{
	UserFolders folders;
	folders.Set("TARNWICK_APP_DIRECTORY", SourceDir());
	ASSERT_FALSE(SourceDir().empty()) << "run through ctest";
	// Compares the files and not the spelling of their paths, so a path with extra steps in it
	// passes too.
	EXPECT_TRUE(fs::equivalent(FontAliases::FindFile(), ShippedFile()));

	// A data folder named by the environment is the only place looked at.
	TempFolder empty;
	folders.Set("TARNWICK_APP_DIRECTORY", empty.Path());
	EXPECT_EQ(FontAliases::FindFile(), "");

	// Installed: <prefix>/bin/tarnwick reads <prefix>/share/tarnwick/; in
	// the build tree the data is copied beside the program, which wins.
	folders.Set("TARNWICK_APP_DIRECTORY", "");
	TempFolder prefix;
	fs::create_directories(prefix.File("bin"));
	fs::create_directories(prefix.File("share/tarnwick/Fonts"));
	// The file name already holds its Fonts folder, so it is joined to the data folder directly.
	prefix.Write(std::string("share/tarnwick/") + FontAliases::fileName, "<fontconfig/>");
	std::string program = prefix.File("bin/");
	EXPECT_TRUE(
		fs::equivalent(FontAliases::FindFileFor(program), prefix.File("share/tarnwick/Fonts/tarnwick-aliases.conf")));
	// The file under share stays in place, so both can be found now and the check is about which
	// one wins.
	fs::create_directories(prefix.File("bin/Fonts"));
	prefix.Write(std::string("bin/") + FontAliases::fileName, "<fontconfig/>");
	EXPECT_TRUE(fs::equivalent(FontAliases::FindFileFor(program), prefix.File("bin/Fonts/tarnwick-aliases.conf")));
}

}  // namespace
