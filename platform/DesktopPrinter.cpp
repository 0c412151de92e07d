#include "DesktopPrinter.h"

#include "CairoCanvas.h"
#include "GtkWindowPeer.h"
#include "MainThread.h"
#include "app/Window.h"
#include "foundation/InternalException.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <gtk/gtk.h>
#include <memory>
#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Shared by the waiting window and the main thread's signal handlers; the
// job stays while the window waits.
struct PendingPrint {
	PrintJob* job;
	std::mutex mutex;
	std::condition_variable answered;
	bool done = false;
	Platform::PrintOutcome outcome = Platform::PrintOutcome::Cancelled;
	std::string error;
	// What the job raised in a handler, given back on the window's thread.
	std::string failure;
};

using Held = std::shared_ptr<PendingPrint>;

// What the user chose in the last print dialog (the printer, the paper),
// offered again in the next; only the main thread touches it.
GtkPrintSettings* lastSettings = nullptr;

// Printing to a file offers the document's name; the dialog adds the
// extension of the format chosen.
std::string OutputName(const std::string& title)
{
	size_t dot = title.rfind('.');
	std::string stem = dot == std::string::npos || dot == 0 ? title : title.substr(0, dot);
	return stem.empty() ? std::string("output") : stem;
}

void Finish(const Held& pending, Platform::PrintOutcome outcome, std::string error)
{
	{
		std::lock_guard<std::mutex> guard(pending->mutex);
		if (pending->done)
			return;
		pending->outcome = outcome;
		pending->error = std::move(error);
		pending->done = true;
	}
	pending->answered.notify_all();
}

// The page as GTK sets it up: points, the origin at the printable area.
void OnBeginPrint(GtkPrintOperation* operation, GtkPrintContext* context, gpointer data)
{
	Held& pending = *static_cast<Held*>(data);
	try {
		int pages = pending->job->Paginate(gtk_print_context_get_width(context), gtk_print_context_get_height(context));
		gtk_print_operation_set_n_pages(operation, pages);
	}
	catch (const InternalException& e) {
		pending->failure.assign(e.Description().begin(), e.Description().end());
		gtk_print_operation_cancel(operation);
	}
	catch (...) {
		// Nothing may unwind through GTK.
		pending->failure = "the pages could not be made";
		gtk_print_operation_cancel(operation);
	}
}

void OnDrawPage(GtkPrintOperation* operation, GtkPrintContext* context, int page, gpointer data)
{
	Held& pending = *static_cast<Held*>(data);
	cairo_t* cr = gtk_print_context_get_cairo_context(context);
	cairo_matrix_t matrix;
	cairo_get_matrix(cr, &matrix);
	try {
		double unit = pending->job->UnitInPoints();
		cairo_matrix_scale(&matrix, unit, unit);
		CairoCanvas canvas(cairo_get_target(cr), matrix, (int) std::floor(gtk_print_context_get_width(context) / unit),
		                   (int) std::floor(gtk_print_context_get_height(context) / unit));
		pending->job->DrawPage(page, canvas);
	}
	catch (const InternalException& e) {
		pending->failure.assign(e.Description().begin(), e.Description().end());
		gtk_print_operation_cancel(operation);
	}
	catch (...) {
		// Nothing may unwind through GTK.
		pending->failure = "the pages could not be made";
		gtk_print_operation_cancel(operation);
	}
}

void OnDone(GtkPrintOperation* operation, GtkPrintOperationResult result, gpointer data)
{
	Held& pending = *static_cast<Held*>(data);
	if (!pending->failure.empty())
		Finish(pending, Platform::PrintOutcome::Failed, "Couldn't print: " + pending->failure);
	else if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
		GError* error = nullptr;
		gtk_print_operation_get_error(operation, &error);
		Finish(pending, Platform::PrintOutcome::Failed,
		       std::string("Couldn't print: ") + (error ? error->message : "the printer refused the job") + ".");
		if (error)
			g_error_free(error);
	}
	else if (result == GTK_PRINT_OPERATION_RESULT_APPLY) {
		if (GtkPrintSettings* settings = gtk_print_operation_get_print_settings(operation)) {
			if (lastSettings)
				g_object_unref(lastSettings);
			lastSettings = gtk_print_settings_copy(settings);
		}
		Finish(pending, Platform::PrintOutcome::Printed, "");
	}
	else
		Finish(pending, Platform::PrintOutcome::Cancelled, "");
	g_object_unref(operation);
}

void DropPending(gpointer data, GClosure*)
{
	delete static_cast<Held*>(data);
}

void Start(const Held& pending, GtkWindow* parent, bool async)
{
	GtkPrintOperation* operation = gtk_print_operation_new();
	std::string title = pending->job->Title();
	gtk_print_operation_set_job_name(operation, title.c_str());
	gtk_print_operation_set_allow_async(operation, async);
	gtk_print_operation_set_embed_page_setup(operation, TRUE);
	GtkPrintSettings* settings = lastSettings ? gtk_print_settings_copy(lastSettings) : gtk_print_settings_new();
	gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME, OutputName(title).c_str());
	gtk_print_operation_set_print_settings(operation, settings);
	g_object_unref(settings);
	auto connect = [&](const char* signal, GCallback callback) {
		g_signal_connect_data(operation, signal, callback, new Held(pending), DropPending, GConnectFlags(0));
	};
	connect("begin-print", G_CALLBACK(OnBeginPrint));
	connect("draw-page", G_CALLBACK(OnDrawPage));
	connect("done", G_CALLBACK(OnDone));
	GError* error = nullptr;
	GtkPrintOperationResult result =
		gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, parent, &error);
	if (result == GTK_PRINT_OPERATION_RESULT_ERROR) {
		Finish(pending, Platform::PrintOutcome::Failed,
		       std::string("Couldn't print: ") + (error ? error->message : "the print dialog failed") + ".");
		if (error)
			g_error_free(error);
	}
	// Otherwise "done" tells how it ended, now or once the job is sent.
}

}  // namespace

Platform::PrintOutcome DesktopPrinter::Run(PrintJob& job, std::string* error)
{
	auto pending = std::make_shared<PendingPrint>();
	pending->job = &job;
	if (MainThread::IsCurrent())
		Start(pending, nullptr, false);
	else {
		Window* window = Window::OfCurrentThread();
		auto* peer = window ? dynamic_cast<GtkWindowPeer*>(&window->Peer()) : nullptr;
		MainThread::Run([pending, peer] { Start(pending, peer ? peer->NativeWindow() : nullptr, true); });
	}
	std::unique_lock<std::mutex> guard(pending->mutex);
	while (!pending->done) {
		if (pending->answered.wait_for(guard, std::chrono::milliseconds(200), [&] { return pending->done; }))
			break;
		// The main thread runs the dialog: once its loop ends, nothing
		// comes. On the main thread itself the dialog ran to its end.
		if (MainThread::IsCurrent() || !MainThread::LoopRunning()) {
			*error = "Printing was cut short.";
			return Platform::PrintOutcome::Failed;
		}
	}
	*error = pending->error;
	return pending->outcome;
}
