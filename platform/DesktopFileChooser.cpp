/*
 * Shows GTK's native chooser for opening or saving and gives back the chosen paths, holding the
 * calling thread until there is an answer. On the main thread the dialog runs directly. From
 * another thread it is made and shown through MainThread::Run, while the caller waits on a
 * PendingChoice that the response handler fills. An empty result means that nothing was chosen or
 * that the main loop has ended.
 */
#include "DesktopFileChooser.h"

#include "GtkWindowPeer.h"
#include "MainThread.h"
#include "app/Window.h"

#include <condition_variable>
#include <gtk/gtk.h>
#include <memory>
#include <mutex>

namespace {

// Shared by the waiting thread and the dialog's handler through shared_ptr, so a late answer still
// finds it after the waiter has given up. The mutex guards done and paths; choice is set before
// the hand-over and only read afterwards.
struct PendingChoice {
	FileChoice choice;
	std::mutex mutex;
	std::condition_variable answered;
	bool done = false;
	std::vector<std::string> paths;
};

// A file passes the first filter by type or by name, so one match is enough. The chooser takes
// over the filters' floating references, so nothing is released here.
void AddFilters(GtkFileChooser* chooser)
{
	GtkFileFilter* documents = gtk_file_filter_new();
	gtk_file_filter_set_name(documents, "Documents (XML, XHTML, mail and news)");
	for (const char* type : {"application/xml", "text/xml", "application/xhtml+xml", "message/rfc822", "message/news"})
		gtk_file_filter_add_mime_type(documents, type);
	for (const char* pattern : {"*.xml", "*.xhtml", "*.eml", "*.news"})
		gtk_file_filter_add_pattern(documents, pattern);
	gtk_file_chooser_add_filter(chooser, documents);
	GtkFileFilter* all = gtk_file_filter_new();
	gtk_file_filter_set_name(all, "All files");
	gtk_file_filter_add_pattern(all, "*");
	gtk_file_chooser_add_filter(chooser, all);
}

// The list and its strings belong to the caller, so each is freed once copied. No files give a
// null list and an empty result.
std::vector<std::string> Picked(GtkFileChooser* chooser)
{
	std::vector<std::string> paths;
	GSList* files = gtk_file_chooser_get_filenames(chooser);
	for (GSList* item = files; item; item = item->next) {
		paths.push_back(static_cast<char*>(item->data));
		g_free(item->data);
	}
	g_slist_free(files);
	return paths;
}

void Finish(const std::shared_ptr<PendingChoice>& pending, std::vector<std::string> paths)
{
	{
		std::lock_guard<std::mutex> guard(pending->mutex);
		// The first answer stands; a later one is dropped.
		if (pending->done)
			return;
		pending->paths = std::move(paths);
		pending->done = true;
	}
	pending->answered.notify_all();
}

// The paths are read before the dialog is released, and pending is not touched afterwards, since
// the end of the dialog also deletes it through DropPending.
void OnResponse(GtkNativeDialog* dialog, int response, gpointer data)
{
	auto pending = static_cast<std::shared_ptr<PendingChoice>*>(data);
	Finish(*pending, response == GTK_RESPONSE_ACCEPT ? Picked(GTK_FILE_CHOOSER(dialog)) : std::vector<std::string>());
	g_object_unref(dialog);
}

// GLib calls this when the handler is disconnected. It deletes the handler's share, and the
// PendingChoice itself only if that was the last one.
void DropPending(gpointer data, GClosure*)
{
	delete static_cast<std::shared_ptr<PendingChoice>*>(data);
}

// The caller owns the returned dialog and must unref it. Only saving uses the folder and suggested
// name; only opening allows several files.
GtkFileChooserNative* MakeChooser(const FileChoice& choice, GtkWindow* parent)
{
	bool saving = choice.kind == FileChoice::Save;
	GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
		saving ? "Save As" : "Open", parent, saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
		saving ? "_Save" : "_Open", "_Cancel");
	GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
	gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
	gtk_file_chooser_set_local_only(chooser, TRUE);
	if (saving) {
		// The chooser asks before a file is replaced.
		gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
		if (!choice.folder.empty())
			gtk_file_chooser_set_current_folder(chooser, choice.folder.c_str());
		gtk_file_chooser_set_current_name(chooser, choice.suggestedName.c_str());
	}
	else {
		gtk_file_chooser_set_select_multiple(chooser, TRUE);
		AddFilters(chooser);
	}
	return dialog;
}

}  // namespace

std::vector<std::string> DesktopFileChooser::Run(const FileChoice& choice)
{
	// Waiting below would block the very loop that has to serve the dialog, so here the dialog
	// runs a loop of its own.
	if (MainThread::IsCurrent()) {
		GtkFileChooserNative* dialog = MakeChooser(choice, nullptr);
		int response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog));
		std::vector<std::string> paths =
			response == GTK_RESPONSE_ACCEPT ? Picked(GTK_FILE_CHOOSER(dialog)) : std::vector<std::string>();
		g_object_unref(dialog);
		return paths;
	}
	auto pending = std::make_shared<PendingChoice>();
	pending->choice = choice;
	// The window waits for the answer, so it stays while the chooser is made.
	Window* window = Window::OfCurrentThread();
	auto* peer = window ? dynamic_cast<GtkWindowPeer*>(&window->Peer()) : nullptr;
	MainThread::Run([pending, peer] {
		GtkFileChooserNative* dialog = MakeChooser(pending->choice, peer ? peer->NativeWindow() : nullptr);
		g_signal_connect_data(dialog, "response", G_CALLBACK(OnResponse), new std::shared_ptr<PendingChoice>(pending),
		                      DropPending, GConnectFlags(0));
		gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
	});
	std::unique_lock<std::mutex> guard(pending->mutex);
	// The mutex is free during each wait, so Finish can get in. Every 200 ms without an answer the
	// main loop is checked, because once it has ended no response can come and the wait would
	// never finish.
	while (!pending->done) {
		if (pending->answered.wait_for(guard, std::chrono::milliseconds(200), [&] { return pending->done; }))
			break;
		if (!MainThread::LoopRunning())
			return {};
	}
	return pending->paths;
}
