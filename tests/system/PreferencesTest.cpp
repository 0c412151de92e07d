/*
 * Checks that settings survive from one run to the next, and that a damaged, missing or unusable
 * settings file leads to defaults. A run is played by a Preferences object in its own scope: the
 * constructor reads the file, setters change memory, and Save or the destructor writes. The next
 * object on the same name then shows what reached the disk. Clients registered with the store are
 * checked for being told of changes, and the program's shared store for being made once and
 * written when deleted.
 */
#include "system/Preferences.h"
#include "system/PrefsChangeClient.h"

#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Contents and WriteContents spell this name out again in their paths, so a change here must be
// made there too.
const char* storeName = "Tarnwick II Prefs";

// Gives each test its own settings folder, reached both through the store and as raw bytes in the
// file.
class PreferencesTest : public testing::Test {
protected:
	std::string File() const { return folders.Home() + "/.config/tarnwick/" + storeName; }
	std::string Contents() const { return folders.Folder().Read(".config/tarnwick/Tarnwick II Prefs"); }
	void WriteContents(const std::string& bytes)
	{
		std::filesystem::create_directories(folders.Home() + "/.config/tarnwick");
		folders.Folder().Write(".config/tarnwick/Tarnwick II Prefs", bytes);
	}

	UserFolders folders;
};

TEST_F(PreferencesTest, AFirstRunCreatesAnEmptyFileAndGivesDefaults)
{
	{
		Preferences prefs(storeName);
		EXPECT_EQ(prefs.InitCheck(), 0);
		EXPECT_TRUE(std::filesystem::exists(File()));
		EXPECT_FALSE(prefs.GetRectPref("defaultWindFrame").IsValid());
		EXPECT_EQ(prefs.GetInt32Pref("h-margin", 0), 0);
		// The mask 077 picks the permission bits of group and others, so settings must be readable
		// by their owner alone.
		struct stat info;
		ASSERT_EQ(stat(File().c_str(), &info), 0);
		EXPECT_EQ(info.st_mode & 077, 0u);
	}
	// The first store wrote the file when its scope ended. Even without settings it must be
	// accepted as a good file.
	Preferences again(storeName);
	EXPECT_EQ(again.InitCheck(), 0);
	EXPECT_EQ(again.GetInt32Pref("v-margin", 7), 7);
}

TEST_F(PreferencesTest, EveryTypeReadsBackAfterAnotherRun)
{
	{
		Preferences prefs(storeName);
		prefs.SetRectPref("defaultWindFrame", Rectangle(10.0f, 20.5f, 610.0f, 420.0f));
		prefs.SetInt32Pref("h-margin", -12);
		prefs.SetBoolPref("flag", true);
		prefs.SetStringPref("name", "Ünïcode text");
		prefs.SetRefPref("last", "/home/someone/doc.xml");
		prefs.SetColorPref("tint", {255, 128, 0, 255});
		// A colour shares the integer type, packed from red in the highest byte down to alpha:
		// 255, 128, 0, 255 gives FF 80 00 FF.
		EXPECT_EQ(prefs.GetInt32Pref("tint", 0), (int32_t) 0xFF8000FF);
	}
	Preferences prefs(storeName);
	Rectangle frame = prefs.GetRectPref("defaultWindFrame");
	EXPECT_TRUE(frame.left == 10.0f && frame.top == 20.5f && frame.right == 610.0f && frame.bottom == 420.0f);
	EXPECT_EQ(prefs.GetInt32Pref("h-margin", 0), -12);
	EXPECT_TRUE(prefs.GetBoolPref("flag", false));
	String name = prefs.GetStringPref("name");
	EXPECT_EQ(std::string(name.data(), name.length()), "Ünïcode text");
	std::unique_ptr<String> ref = prefs.GetRefPref("last");
	ASSERT_NE(ref, nullptr);
	EXPECT_EQ(std::string(ref->data(), ref->length()), "/home/someone/doc.xml");
	// A missing reference is null, which tells it apart from one that is stored but empty.
	EXPECT_EQ(prefs.GetRefPref("missing"), nullptr);
	EXPECT_EQ(prefs.GetColorPref("tint", {0, 0, 0, 0}), (rgb_color{255, 128, 0, 255}));
}

TEST_F(PreferencesTest, ASettingOfAnotherTypeYieldsTheDefault)
{
	Preferences prefs(storeName);
	// Nothing is converted between types: the text "12" is no integer, and neither is a true flag.
	prefs.SetStringPref("h-margin", "12");
	prefs.SetInt32Pref("frame", 3);
	prefs.SetBoolPref("count", true);
	EXPECT_EQ(prefs.GetInt32Pref("h-margin", 5), 5);
	EXPECT_FALSE(prefs.GetRectPref("frame").IsValid());
	EXPECT_EQ(prefs.GetInt32Pref("count", 9), 9);
	EXPECT_EQ(prefs.GetRefPref("h-margin"), nullptr);
	// The latest setter of a key decides its type.
	prefs.SetInt32Pref("h-margin", 12);
	EXPECT_EQ(prefs.GetInt32Pref("h-margin", 5), 12);
	EXPECT_EQ(prefs.GetStringPref("h-margin", "none"), String("none"));
}

TEST_F(PreferencesTest, DamagedFilesReadAsEmpty)
{
	std::string good;
	{
		Preferences prefs(storeName);
		prefs.SetInt32Pref("h-margin", 30);
		prefs.SetStringPref("name", "value");
	}
	good = Contents();
	// The damaged copies below cut and replace bytes up to offset 14, so the file must be longer
	// than that.
	ASSERT_GT(good.size(), 20u);
	std::vector<std::string> damaged = {
		"",
		"garbage that is not a settings file",
		good.substr(0, good.size() - 1),                            // cut short
		good + "x",                                                 // trailing bytes
		good.substr(0, 9) + "Z" + good.substr(10),                  // unknown type
		good.substr(0, 10) + "\xff\xff\xff\x7f" + good.substr(14),  // absurd length
	};
	// One bad byte discards the whole file, even if the settings before it could be read. The
	// default -1 differs from the stored 30, so a value that slipped through would show.
	for (size_t i = 0; i < damaged.size(); ++i) {
		// Written anew in each pass, since the store of the pass before may have saved over the
		// file.
		WriteContents(damaged[i]);
		Preferences prefs(storeName);
		EXPECT_EQ(prefs.GetInt32Pref("h-margin", -1), -1) << "case " << i;
		EXPECT_EQ(prefs.GetStringPref("name", "default"), String("default")) << "case " << i;
	}
}

TEST_F(PreferencesTest, SettingsReachTheFileOnlyWhenSaved)
{
	Preferences prefs(storeName);
	prefs.SetInt32Pref("v-margin", 4);
	EXPECT_EQ(Contents(), "");
	prefs.Save();
	EXPECT_NE(Contents(), "");
	// Opened while the first store is still alive, so the value can only come from the explicit
	// save.
	Preferences reader(storeName);
	EXPECT_EQ(reader.GetInt32Pref("v-margin", 0), 4);
}

TEST_F(PreferencesTest, WithoutAUsableFolderTheStoreWorksInMemory)
{
	folders.Folder().Write("not-a-folder", "x");
	// A regular file stands where the folder should be, so nothing can be created below it. The
	// variable is set before the store is made, as the constructor looks for its file.
	folders.Set("XDG_CONFIG_HOME", folders.Folder().File("not-a-folder"));
	Preferences prefs(storeName);
	EXPECT_NE(prefs.InitCheck(), 0);
	prefs.SetInt32Pref("h-margin", 8);
	EXPECT_EQ(prefs.GetInt32Pref("h-margin", 0), 8);
	prefs.Save();
	EXPECT_EQ(folders.Folder().Read("not-a-folder"), "x");
}

TEST_F(PreferencesTest, DyingInTheMiddleOfASaveKeepsTheOldSettings)
{
	{
		Preferences prefs(storeName);
		prefs.SetInt32Pref("h-margin", 30);
	}
	std::string before = Contents();
	// The save is to be killed halfway, so it runs in a child process and the test itself lives
	// on.
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		Preferences prefs(storeName);
		// One megabyte is far beyond the limit of 4096 bytes set below, so the write cannot
		// finish.
		prefs.SetStringPref("big", String(std::string(1 << 20, 'x').c_str()));
		// With the signal ignored the write would merely return an error. The default action kills
		// the process in the middle of the save.
		signal(SIGXFSZ, SIG_DFL);
		struct rlimit limit = {4096, 4096};
		setrlimit(RLIMIT_FSIZE, &limit);
		prefs.Save();
		// Reached only if the save survived. It leaves without running destructors or the rest of
		// the tests in the child, and the parent then sees a normal exit and fails.
		_exit(0);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
	// The old bytes must be intact, so a save may not write straight over the existing file.
	EXPECT_EQ(Contents(), before);
	Preferences prefs(storeName);
	EXPECT_EQ(prefs.GetInt32Pref("h-margin", 0), 30);
}

// Notes the keys it is told of. Several recorders can share one order list, which shows how their
// calls interleave; without a list only the keys are kept.
class Recorder : public PrefsChangeClient {
public:
	std::vector<std::string> keys;
	std::string name;
	std::vector<std::string>* order = nullptr;
	void PrefChanged(string_slice key) override
	{
		keys.emplace_back(key.begin(), key.length());
		if (order)
			order->push_back(name);
	}
};

TEST_F(PreferencesTest, ClientsHearEveryChangeInTheOrderTheyRegistered)
{
	Preferences prefs(storeName);
	std::vector<std::string> order;
	Recorder first, second;
	first.name = "first";
	second.name = "second";
	first.order = second.order = &order;
	prefs.AddChangeClient(&first);
	prefs.AddChangeClient(&second);
	prefs.SetInt32Pref("h-margin", 1);
	prefs.SetRectPref("defaultWindFrame", Rectangle(0, 0, 10, 10));
	prefs.RemoveChangeClient(&first);
	// After the first client is removed only the second hears this change, which makes the fifth
	// and last entry in the order list.
	prefs.SetInt32Pref("v-margin", 2);
	EXPECT_EQ(first.keys, (std::vector<std::string>{"h-margin", "defaultWindFrame"}));
	EXPECT_EQ(second.keys, (std::vector<std::string>{"h-margin", "defaultWindFrame", "v-margin"}));
	EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second", "second"}));
}

// A pipe in the settings file's place must neither hang the start nor be
// replaced by a regular file when the settings are written.
TEST_F(PreferencesTest, APipeInPlaceOfTheFileIsReadAsNoSettingsAndKept)
{
	// Creating a pipe does not create the folders above it.
	std::filesystem::create_directories(folders.Home() + "/.config/tarnwick");
	ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
	{
		Preferences prefs(storeName);
		EXPECT_NE(prefs.InitCheck(), 0);
		EXPECT_EQ(prefs.GetInt32Pref("h-margin", 5), 5);
		// The end of this scope makes the store write, which is when the pipe could be replaced.
		prefs.SetInt32Pref("h-margin", 9);
	}
	struct stat info;
	ASSERT_EQ(stat(File().c_str(), &info), 0);
	EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(PreferencesTest, TheProgramsStoreIsMadeOnceAndWrittenWhenDeleted)
{
	Preferences* store = Prefs();
	// A second call returns the same object and does not make another.
	EXPECT_EQ(Prefs(), store);
	store->SetInt32Pref("h-margin", 44);
	Preferences::DeletePreferences();
	Preferences reader(storeName);
	EXPECT_EQ(reader.GetInt32Pref("h-margin", 0), 44);
	// Asking again after the deletion makes a new store. It is deleted as well, so that none is
	// left over for later tests, whose folders differ.
	EXPECT_NE(Prefs(), nullptr);
	Preferences::DeletePreferences();
}

}  // namespace
