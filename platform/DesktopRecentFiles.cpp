/*
 * Registers files in the desktop's recent list and reads back those registered under programName.
 * GTK is touched only in lambdas given to the main thread: Add posts its work with a copy of the
 * path, while Read fills a local vector through references and then sorts and trims it on the
 * calling thread.
 */
#include "DesktopRecentFiles.h"

#include "MainThread.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <unistd.h>

namespace {

constexpr const char* programName = "Tarnwick";

}  // namespace

void DesktopRecentFiles::Add(const std::string& path)
{
	MainThread::Post([path] {
		gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
		if (!uri)
			return;
		gchar* type = g_content_type_guess(path.c_str(), nullptr, 0, nullptr);
		gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
		GtkRecentData data = {};
		data.mime_type = mime ? mime : const_cast<gchar*>("application/xml");
		data.app_name = const_cast<gchar*>(programName);
		data.app_exec = const_cast<gchar*>("tarnwick %u");
		gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
		g_free(mime);
		g_free(type);
		g_free(uri);
	});
}

std::vector<std::string> DesktopRecentFiles::Read(size_t most)
{
	std::vector<std::pair<time_t, std::string>> found;
	MainThread::Run([&] {
		GList* items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
		for (GList* item = items; item; item = item->next) {
			auto* info = static_cast<GtkRecentInfo*>(item->data);
			// The name must match the one Add registers, or the program's own entries would be
			// passed over.
			if (gtk_recent_info_has_application(info, programName) && gtk_recent_info_is_local(info)) {
				gchar* path = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr);
				if (path && access(path, F_OK) == 0)
					found.push_back({gtk_recent_info_get_modified(info), path});
				g_free(path);
			}
			// The list hands over a reference to its items, so skipped ones are released too.
			gtk_recent_info_unref(info);
		}
		g_list_free(items);
	});
	// Sorting comes before the cut: times 5, 9, 7 with most 2 give 9 and 7.
	std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
	std::vector<std::string> paths;
	for (const auto& entry : found) {
		if (paths.size() < most)
			paths.push_back(entry.second);
	}
	return paths;
}
