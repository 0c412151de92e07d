/*
 * Sets several threads at once on the state that style objects share: the default stylesheet layer
 * in one test, the numbering and lookup of object handles in the other. A latch releases the
 * threads together, so that they meet in the first load or the first handle. The threads only
 * gather results; the checks run on the main thread after the joins.
 */
#include "style/CompositeStylesheet.h"
#include "style/StyleParser.h"
#include "style/StyleScriptable.h"

#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Run under ThreadSanitizer as well: windows open on threads of their own.

namespace {

// Both the latch and the loops that start threads use this count. With fewer threads than the
// latch expects, arrive_and_wait would never return.
constexpr int threadCount = 4;

std::string Text(const String& s)
{
	return std::string(s.data(), s.length());
}

TEST(StyleThreads, WindowsOpeningAtOnceShareOneDefaultLayer)
{
	UserFolders folders;
	folders.Set("TARNWICK_APP_DIRECTORY", folders.Home() + "/app");
	std::filesystem::create_directories(folders.Home() + "/app/Stylesheets");
	folders.Folder().Write("app/Stylesheets/#default",
	                       "<s><element name='p' color='black' placeholder-text='Tom &amp; Jerry'/></s>");
	folders.Folder().Write("app/Stylesheets/doc", "<s><element name='p' font-size='14'/></s>");
	// Drops a layer loaded by an earlier test, so that the threads themselves compete to load it.
	CompositeStylesheet::ForgetStatics();

	std::latch start(threadCount);
	std::vector<const void*> layers(threadCount);
	std::vector<std::string> results(threadCount);
	std::vector<std::thread> threads;
	for (int i = 0; i < threadCount; ++i) {
		// The index is captured by value because the loop goes on changing i while the thread
		// runs.
		threads.emplace_back([&, i] {
			start.arrive_and_wait();
			CompositeStylesheet sheet("doc");
			// Only the address is kept, to be compared after the sheet is gone.
			layers[i] = sheet.DefaultLayer();
			std::string seen;
			for (int round = 0; round < 200; ++round) {
				// Copies of shared values made and dropped on every thread.
				String placeholder = sheet.PropertyForElement("placeholder-text", "p");
				String copy = placeholder;
				seen = Text(copy) + "|" + Text(sheet.PropertyForElement("color", "p")) + "|" +
				       Text(sheet.PropertyForElement("font-size", "p"));
			}
			results[i] = seen;
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int i = 0; i < threadCount; ++i) {
		EXPECT_NE(layers[i], nullptr);
		EXPECT_EQ(layers[i], layers[0]);
		// The text and the colour come from #default, the size from doc.
		EXPECT_EQ(results[i], "Tom & Jerry|black|14");
	}
	// A loaded layer is kept for later stylesheets, so without this a following test could be
	// given this one.
	CompositeStylesheet::ForgetStatics();
}

TEST(StyleThreads, HandlesStayUniqueAndDieWithTheirObjects)
{
	std::latch start(threadCount);
	std::vector<std::vector<std::string>> handles(threadCount);
	std::vector<bool> resolvedWhileAlive(threadCount, true), goneAfterDeath(threadCount, true);
	std::vector<std::thread> threads;
	for (int i = 0; i < threadCount; ++i) {
		threads.emplace_back([&, i] {
			start.arrive_and_wait();
			for (int round = 0; round < 300; ++round) {
				auto object = std::make_unique<StyleScriptable>();
				std::string handle = Text(object->AsString());
				handles[i].push_back(handle);
				if (StyleParser::ParseObj(handle.c_str()) != object.get())
					resolvedWhileAlive[i] = false;
				// The object must be gone before the second lookup, which expects its handle to
				// name nothing.
				object.reset();
				if (StyleParser::ParseObj(handle.c_str()) != nullptr)
					goneAfterDeath[i] = false;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	std::set<std::string> all;
	size_t total = 0;
	for (int i = 0; i < threadCount; ++i) {
		EXPECT_TRUE(resolvedWhileAlive[i]);
		EXPECT_TRUE(goneAfterDeath[i]);
		all.insert(handles[i].begin(), handles[i].end());
		total += handles[i].size();
	}
	// The set drops repeats, so equal sizes mean that all 4 * 300 = 1200 handles differ, across
	// rounds as well as threads.
	EXPECT_EQ(all.size(), total) << "a handle number was given twice";
}

}  // namespace
