#include "GtkAlerts.h"

#include "GtkWindowPeer.h"
#include "MainThread.h"
#include "app/Window.h"

#include <condition_variable>
#include <gtk/gtk.h>
#include <memory>
#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct PendingAlert {
	AlertRequest request;
	std::mutex mutex;
	std::condition_variable answered;
	bool done = false;
	int answer = 0;
};

gboolean OnDialogKey(GtkWidget* dialog, GdkEventKey* event, gpointer data)
{
	auto alert = static_cast<PendingAlert*>(data);
	if (event->keyval == GDK_KEY_Escape) {
		gtk_dialog_response(GTK_DIALOG(dialog), alert->request.escapeButton);
		return TRUE;
	}
	if (alert->request.buttons.size() > 1 && !alert->request.button1Shortcut.empty() &&
	    !(event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
		gunichar c = gdk_keyval_to_unicode(event->keyval);
		char utf8[8];
		int length = c ? g_unichar_to_utf8(g_unichar_tolower(c), utf8) : 0;
		gunichar shortcut = g_utf8_get_char(alert->request.button1Shortcut.c_str());
		char wanted[8];
		int wantedLength = g_unichar_to_utf8(g_unichar_tolower(shortcut), wanted);
		if (length > 0 && length == wantedLength && memcmp(utf8, wanted, (size_t) length) == 0) {
			gtk_dialog_response(GTK_DIALOG(dialog), 1);
			return TRUE;
		}
	}
	return FALSE;
}

// An alert of a window belongs to it: kept above it, centred on it, and
// modal to it alone (the window's group), so the other windows go on. One
// without a window stands free.
GtkWidget* MakeDialog(PendingAlert* alert, GtkWindow* parent)
{
	const AlertRequest& request = alert->request;
	GtkMessageType type = request.icon == AlertRequest::Warning ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
	GtkWidget* dialog =
		gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", request.text.c_str());
	if (parent) {
		gtk_window_group_add_window(gtk_window_get_group(parent), GTK_WINDOW(dialog));
		gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
		gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
	}
	gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
	for (size_t i = 0; i < request.buttons.size(); ++i)
		gtk_dialog_add_button(GTK_DIALOG(dialog), request.buttons[i].c_str(), (int) i);
	// Return presses the last button, the usual place of the default.
	gtk_dialog_set_default_response(GTK_DIALOG(dialog), (int) request.buttons.size() - 1);
	g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnDialogKey), alert);
	return dialog;
}

int Answer(const AlertRequest& request, int response)
{
	if (response < 0 || response >= (int) request.buttons.size())
		return request.escapeButton;  // closed by the window manager
	return response;
}

void OnResponse(GtkDialog* dialog, int response, gpointer data)
{
	auto alert = static_cast<std::shared_ptr<PendingAlert>*>(data);
	{
		std::lock_guard<std::mutex> guard((*alert)->mutex);
		(*alert)->answer = Answer((*alert)->request, response);
		(*alert)->done = true;
	}
	(*alert)->answered.notify_all();
	gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Gone without an answer (its window went first): the caller hears Escape.
void OnDestroy(GtkWidget*, gpointer data)
{
	auto alert = static_cast<std::shared_ptr<PendingAlert>*>(data);
	{
		std::lock_guard<std::mutex> guard((*alert)->mutex);
		if ((*alert)->done)
			return;
		(*alert)->answer = (*alert)->request.escapeButton;
		(*alert)->done = true;
	}
	(*alert)->answered.notify_all();
}

void DropAlert(gpointer data, GClosure*)
{
	delete static_cast<std::shared_ptr<PendingAlert>*>(data);
}

}  // namespace

int GtkAlerts::RunAlert(const AlertRequest& request)
{
	auto alert = std::make_shared<PendingAlert>();
	alert->request = request;
	if (MainThread::IsCurrent()) {
		GtkWidget* dialog = MakeDialog(alert.get(), nullptr);
		int response = gtk_dialog_run(GTK_DIALOG(dialog));
		gtk_widget_destroy(dialog);
		return Answer(request, response);
	}
	// The window asking waits for the answer, so it stays while the alert
	// is made.
	Window* window = Window::OfCurrentThread();
	auto* peer = window ? dynamic_cast<GtkWindowPeer*>(&window->Peer()) : nullptr;
	// The main thread shows it and goes on with its loop; this thread waits.
	MainThread::Run([alert, peer] {
		GtkWidget* dialog = MakeDialog(alert.get(), peer ? peer->NativeWindow() : nullptr);
		g_signal_connect_data(dialog, "response", G_CALLBACK(OnResponse), new std::shared_ptr<PendingAlert>(alert),
		                      DropAlert, GConnectFlags(0));
		g_signal_connect_data(dialog, "destroy", G_CALLBACK(OnDestroy), new std::shared_ptr<PendingAlert>(alert),
		                      DropAlert, GConnectFlags(0));
		gtk_widget_show_all(dialog);
		gtk_window_present(GTK_WINDOW(dialog));
	});
	std::unique_lock<std::mutex> guard(alert->mutex);
	while (!alert->done) {
		if (alert->answered.wait_for(guard, std::chrono::milliseconds(200), [&] { return alert->done; }))
			break;
		if (!MainThread::LoopRunning())
			return request.escapeButton;
	}
	return alert->answer;
}
