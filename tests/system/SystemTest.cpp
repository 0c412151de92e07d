/*
 * Runs the System helpers against throwaway folders and compares the text they return. The
 * directory tests build a UserFolders before their first call and steer the lookup through its
 * files and variables, while the file tests need only a temporary folder or a plain string.
 */
#include "system/System.h"

#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// Copies by length rather than up to a terminator, so a stray zero byte in a result would show as
// a mismatch.
std::string Text(const String& s)
{
	return std::string(s.data(), s.length());
}

TEST(SystemDirectories, DocumentsComeFromTheUserDirsFileWithHomeExpanded)
{
	UserFolders folders;
	std::filesystem::create_directories(folders.Folder().File(".config"));
	folders.Folder().Write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
	                                                 "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
	                                                 "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
	EXPECT_EQ(Text(System::DocumentsDirectory()), folders.Home() + "/Papers/");
	// The test itself makes only .config, so the lookup has to create the folder it names.
	EXPECT_TRUE(std::filesystem::is_directory(folders.Home() + "/Papers"));
}

TEST(SystemDirectories, DocumentsFallBackToTheHomeDocumentsFolder)
{
	struct Case {
		const char* userDirs;  // null: no file
	};
	const Case cases[] = {
		{nullptr},
		{"XDG_DOCUMENTS_DIR=\"relative/path\"\n"},
		{"XDG_DOCUMENTS_DIR=\"$HOME/\"\n"},
		{"XDG_DOCUMENTS_DIR=unquoted\n"},
	};
	for (const Case& c : cases) {
		// Fresh folders for each case keep one case's user-dirs file from reaching the next.
		UserFolders folders;
		if (c.userDirs) {
			std::filesystem::create_directories(folders.Folder().File(".config"));
			folders.Folder().Write(".config/user-dirs.dirs", c.userDirs);
		}
		EXPECT_EQ(Text(System::DocumentsDirectory()), folders.Home() + "/Documents/")
			<< (c.userDirs ? c.userDirs : "no file");
	}
}

TEST(SystemDirectories, SettingsLiveInTheConfigFolderMadeOwnerOnlyWritable)
{
	UserFolders folders;
	EXPECT_EQ(Text(System::SettingsDirectory()), folders.Home() + "/.config/tarnwick/");
	struct stat info;
	ASSERT_EQ(stat((folders.Home() + "/.config/tarnwick").c_str(), &info), 0);
	// 0022 picks the write bits of group and others: mode 0755 leaves 0, while 0775 would leave
	// 0020.
	EXPECT_EQ(info.st_mode & 0022, 0u);

	// A variable that is set but empty counts as unset.
	folders.Set("XDG_CONFIG_HOME", "");
	EXPECT_EQ(Text(System::SettingsDirectory()), folders.Home() + "/.config/tarnwick/");
	folders.Set("XDG_CONFIG_HOME", folders.Home() + "/elsewhere");
	EXPECT_EQ(Text(System::SettingsDirectory()), folders.Home() + "/elsewhere/tarnwick/");
}

TEST(SystemDirectories, AppDirectoryCanBePointedElsewhereAndEndsWithASlash)
{
	UserFolders folders;
	folders.Set("TARNWICK_APP_DIRECTORY", folders.Home() + "/data");
	EXPECT_EQ(Text(System::AppDirectory()), folders.Home() + "/data/");
	folders.Set("TARNWICK_APP_DIRECTORY", "");
	String app = System::AppDirectory();
	// Must hold before the next line, where length() - 1 has no valid index in an empty string.
	ASSERT_FALSE(app.empty());
	EXPECT_EQ(app.data()[app.length() - 1], '/');
}

TEST(SystemFiles, MimeTypeIsWrittenAsTheUserAttribute)
{
	TempFolder folder;
	folder.Write("doc", "<a/>");
	System::SetFileMimeType(folder.File("doc").c_str(), "text/xml");
	char value[64];
	// getxattr returns the byte count and adds no terminator, so the value is built from both
	// below.
	ssize_t length = getxattr(folder.File("doc").c_str(), "user.mime_type", value, sizeof(value));
	if (length < 0)
		GTEST_SKIP() << "no user attributes on the temporary folder's file system";
	EXPECT_EQ(std::string(value, (size_t) length), "application/xml");  // the name other programs know
	// Reading maps the stored name back, so callers get the type they set.
	EXPECT_EQ(Text(System::GetFileMimeType(folder.File("doc").c_str())), "text/xml");
	// A missing file is not reported.
	System::SetFileMimeType(folder.File("missing").c_str(), "text/xml");
}

TEST(SystemFiles, AdjustFileNameReplacesEverySlash)
{
	EXPECT_EQ(Text(System::AdjustFileName("a/b/c")), "a\\b\\c");
	EXPECT_EQ(Text(System::AdjustFileName("plain")), "plain");
	EXPECT_EQ(Text(System::AdjustFileName("/")), "\\");
}

}  // namespace
