/*
 * Connects the program to the GTK 3 desktop: it runs the application loop, measures the monitors
 * and serves the clipboard, and hands fonts, canvases, windows, files and printing on to other
 * classes. Clipboard and monitor calls go through MainThread, so window threads can make them too.
 * RunApplication publishes its GApplication in runningApplication, where the work posted by
 * QuitApplication finds it. A clipboard read on the main thread runs GTK's loop until the answer
 * comes; on another thread it sleeps on a ClipboardRequest that a GTK callback fills.
 */
#include "GtkPlatform.h"

#include "CairoCanvas.h"
#include "FontCatalog.h"
#include "DesktopFileChooser.h"
#include "DesktopPrinter.h"
#include "DesktopRecentFiles.h"
#include "GtkWindowPeer.h"
#include "MainThread.h"
#include "PdfWriter.h"
#include "app/Application.h"
#include "app/MessageCode.h"
#include "app/Window.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <gtk/gtk.h>
#include <memory>
#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Non-null from just before the loop starts until just after it returns; a quit handled outside
// that span finds null and does nothing.
std::atomic<GApplication*> runningApplication{nullptr};

struct Launch {
	Application* application;
	bool started = false;
};

// GApplication emits activate and open again when a later launch hands over to this instance;
// started keeps ReadyToRun to the first of them.
void StartOnce(Launch* launch)
{
	if (!launch->started) {
		launch->started = true;
		launch->application->ReadyToRun();
	}
}

void OnActivate(GApplication*, gpointer data)
{
	StartOnce(static_cast<Launch*>(data));
}

// Delivers the files before ReadyToRun, so on a first launch the application has them when it is
// told to start. In a running program only the files are passed on.
void OnOpen(GApplication*, GFile** files, gint count, const gchar*, gpointer data)
{
	auto launch = static_cast<Launch*>(data);
	BMessage refs(SystemMessage::refsReceived);
	for (gint i = 0; i < count; ++i) {
		if (char* path = g_file_get_path(files[i])) {
			refs.AddString("refs", path);
			g_free(path);
		}
	}
	if (refs.HasField("refs"))
		launch->application->RefsReceived(&refs);
	StartOnce(launch);
}

// A screen added, removed or resized: every window hears of it.
void OnMonitorsChanged(GdkScreen*, gpointer data)
{
	BMessage changed(SystemMessage::screenChanged);
	changed.AddRect("frame", static_cast<GtkPlatform*>(data)->ScreenFrame());
	for (Window* window : Window::AllWindows())
		Window::PostIfOpen(window, changed);
}

// What the clipboard offers while this program owns it.
struct ClipboardContents {
	std::string xml;
	std::string text;
};

const char xmlTarget[] = "text/xml";

// Runs whenever a program asks for the contents. The info is the number CopyToClipboard gave the
// target: 1 for XML, 2 for text/plain, 3 for GTK's own text targets.
void GetClipboard(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data)
{
	auto contents = static_cast<ClipboardContents*>(data);
	if (info == 1) {
		gtk_selection_data_set(selection, gdk_atom_intern_static_string(xmlTarget), 8,
		                       (const guchar*) contents->xml.data(), (gint) contents->xml.size());
	}
	else if (info == 2) {
		// The bytes as they are: GTK would escape non-ASCII text here.
		gtk_selection_data_set(selection, gdk_atom_intern_static_string("text/plain"), 8,
		                       (const guchar*) contents->text.data(), (gint) contents->text.size());
	}
	else {
		gtk_selection_data_set_text(selection, contents->text.data(), (gint) contents->text.size());
	}
}

// GTK calls this when the clipboard gets new contents or another owner, which ends the life of the
// data CopyToClipboard allocated.
void ClearClipboard(GtkClipboard*, gpointer data)
{
	delete static_cast<ClipboardContents*>(data);
}

}  // namespace

bool GtkPlatform::CanOpenDisplay(int* argc, char*** argv)
{
	// Everything is drawn with cairo into image surfaces; without this GDK
	// loads OpenGL (with the software renderer, LLVM) when it opens the
	// display, only to choose visuals: ~60 ms and ~55 MB before the first
	// frame. A user's own setting wins.
	g_setenv("GDK_GL", "disable", FALSE);
	return gtk_init_check(argc, argv);
}

GtkPlatform::GtkPlatform()
{
	MainThread::Adopt();
}

std::shared_ptr<const FontFace> GtkPlatform::ResolveFont(const char* family, int size, int style)
{
	return FontCatalog::Resolve(family, size, style);
}

std::unique_ptr<Canvas> GtkPlatform::CreateCanvas(int pixelWidth, int pixelHeight)
{
	return std::make_unique<CairoCanvas>(pixelWidth, pixelHeight);
}

std::unique_ptr<WindowPeer> GtkPlatform::CreateWindowPeer(Window* window, const Rectangle& frame,
                                                          const std::string& title, WindowPeer::Look look)
{
	return std::make_unique<GtkWindowPeer>(window, frame, title, look);
}

// Takes the primary monitor's work area, else the first monitor's, since a Wayland display may
// name no primary; with no monitor at all the answer stays 1024 by 768 at the origin.
Rectangle GtkPlatform::ScreenFrame()
{
	Rectangle frame(0, 0, 1023, 767);
	MainThread::Run([&frame] {
		GdkDisplay* display = gdk_display_get_default();
		GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
		if (!monitor && display)
			monitor = gdk_display_get_monitor(display, 0);
		if (monitor) {
			GdkRectangle area;
			gdk_monitor_get_workarea(monitor, &area);
			// Right and bottom are the last pixels inside: an area 1920 wide starting at 0 ends at
			// 1919.
			frame = Rectangle(area.x, area.y, area.x + area.width - 1, area.y + area.height - 1);
		}
	});
	return frame;
}

std::vector<Rectangle> GtkPlatform::MonitorFrames()
{
	std::vector<Rectangle> frames = {ScreenFrame()};
	MainThread::Run([&frames] {
		GdkDisplay* display = gdk_display_get_default();
		if (!display)
			return;
		GdkMonitor* primary = gdk_display_get_primary_monitor(display);
		int count = gdk_display_get_n_monitors(display);
		for (int i = 0; i < count; ++i) {
			GdkMonitor* monitor = gdk_display_get_monitor(display, i);
			if (!monitor || monitor == primary)
				continue;
			GdkRectangle area;
			gdk_monitor_get_workarea(monitor, &area);
			frames.emplace_back(area.x, area.y, area.x + area.width - 1, area.y + area.height - 1);
		}
	});
	return frames;
}

// Keeps what follows the first slash: "application/x-vnd.Demo" gives "x-vnd.Demo". An id GTK
// rejects, such as one without a dot, is replaced by the fixed one.
std::string GtkPlatform::ApplicationId(const std::string& signature)
{
	std::string id = signature;
	size_t slash = id.find('/');
	if (slash != std::string::npos)
		id = id.substr(slash + 1);
	return g_application_id_is_valid(id.c_str()) ? id : "org.tarnwick.Tarnwick";
}

int GtkPlatform::RunApplication(Application& application, int argc, char** argv)
{
	std::string id = ApplicationId(application.Signature());
	// Without a session bus there is no single instance to hand files to.
	GApplicationFlags flags = G_APPLICATION_HANDLES_OPEN;
	if (!g_getenv("DBUS_SESSION_BUS_ADDRESS"))
		flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
	GtkApplication* app = gtk_application_new(id.c_str(), flags);
	// Can fail although a bus address is set; the program then goes on alone with a new,
	// non-unique application.
	if (!g_application_register(G_APPLICATION(app), nullptr, nullptr)) {
		g_object_unref(app);
		app = gtk_application_new(id.c_str(), GApplicationFlags(G_APPLICATION_HANDLES_OPEN | G_APPLICATION_NON_UNIQUE));
	}
	Launch launch{&application};
	g_signal_connect(app, "activate", G_CALLBACK(OnActivate), &launch);
	g_signal_connect(app, "open", G_CALLBACK(OnOpen), &launch);
	// The window peers are not added to the application, so without this hold the loop would end
	// right after activation. g_application_quit ends it regardless of the hold.
	g_application_hold(G_APPLICATION(app));
	if (GdkScreen* screen = gdk_screen_get_default())
		g_signal_connect(screen, "monitors-changed", G_CALLBACK(OnMonitorsChanged), this);
	runningApplication.store(G_APPLICATION(app));
	MainThread::SetLoopRunning(true);
	int status = g_application_run(G_APPLICATION(app), argc, argv);
	MainThread::SetLoopRunning(false);
	// Cleared before the reference is given up, so a quit handled later does not use a dead
	// pointer.
	runningApplication.store(nullptr);
	g_object_unref(app);
	return status;
}

void GtkPlatform::QuitApplication()
{
	MainThread::Post([] {
		if (GApplication* app = runningApplication.load())
			g_application_quit(app);
	});
}

void GtkPlatform::CopyToClipboard(const std::string& xml, const std::string& text)
{
	MainThread::Run([xml, text] {
		GtkTargetList* list = gtk_target_list_new(nullptr, 0);
		gtk_target_list_add(list, gdk_atom_intern_static_string(xmlTarget), 0, 1);
		// "text/plain" and the UTF-8 text targets other programs ask for.
		gtk_target_list_add(list, gdk_atom_intern_static_string("text/plain"), 0, 2);
		gtk_target_list_add_text_targets(list, 3);
		int count = 0;
		GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
		auto contents = new ClipboardContents{xml, text};
		GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
		// On success the clipboard owns contents until ClearClipboard; on failure GTK never calls
		// that, so they are deleted here. Storing with null targets lets a clipboard manager keep
		// every format after the program ends.
		if (gtk_clipboard_set_with_data(clipboard, targets, (guint) count, GetClipboard, ClearClipboard, contents))
			gtk_clipboard_set_can_store(clipboard, nullptr, 0);
		else
			delete contents;
		gtk_target_table_free(targets, count);
		gtk_target_list_unref(list);
	});
}

// A clipboard request answered on the main thread while the window
// thread that asked waits for it (at most a few seconds: the program that
// owns the clipboard may not answer).
namespace {

// Shared by the waiting thread and GTK's callback, so an answer that comes after the wait was
// given up still has somewhere to go.
struct ClipboardRequest {
	std::mutex mutex;
	std::condition_variable done;
	bool finished = false;
	std::string data;

	void Finish(const char* bytes, size_t length)
	{
		{
			std::lock_guard<std::mutex> guard(mutex);
			// Null means no answer could be had: data stays empty, but the waiter is woken all the
			// same.
			if (bytes)
				data.assign(bytes, length);
			finished = true;
		}
		done.notify_all();
	}
};

using ClipboardAsk = void (*)(GtkClipboard*, std::shared_ptr<ClipboardRequest>*);

// Not for the main thread: the answer comes through its loop, which this wait would hold up.
std::string AskClipboard(ClipboardAsk ask)
{
	auto request = std::make_shared<ClipboardRequest>();
	MainThread::Run([request, ask] {
		// GTK passes the callback one raw pointer, so a copy of the shared pointer goes on the
		// heap; the callback deletes it.
		ask(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), new std::shared_ptr<ClipboardRequest>(request));
	});
	std::unique_lock<std::mutex> guard(request->mutex);
	// After five seconds the still empty data is returned. The predicate also catches an answer
	// given before the wait began.
	request->done.wait_for(guard, std::chrono::seconds(5), [&] { return request->finished; });
	return request->data;
}

}  // namespace

std::string GtkPlatform::GetClipboardText()
{
	if (MainThread::IsCurrent()) {
		// Runs the main loop while waiting, so other events may be handled before this returns.
		gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
		std::string result = text ? text : "";
		g_free(text);
		return result;
	}
	return AskClipboard([](GtkClipboard* clipboard, std::shared_ptr<ClipboardRequest>* request) {
		gtk_clipboard_request_text(
			clipboard,
			[](GtkClipboard*, const gchar* text, gpointer data) {
				auto r = static_cast<std::shared_ptr<ClipboardRequest>*>(data);
				(*r)->Finish(text, text ? strlen(text) : 0);
				delete r;
			},
			request);
	});
}

std::string GtkPlatform::GetClipboardXML()
{
	if (MainThread::IsCurrent()) {
		GtkSelectionData* selection = gtk_clipboard_wait_for_contents(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
		                                                              gdk_atom_intern_static_string(xmlTarget));
		std::string result;
		// GTK reports -1 for a failed transfer as well, so missing, failed and empty contents all
		// come back as an empty string.
		gint length = selection ? gtk_selection_data_get_length(selection) : -1;
		if (length > 0)
			result.assign((const char*) gtk_selection_data_get_data(selection), (size_t) length);
		if (selection)
			gtk_selection_data_free(selection);
		return result;
	}
	return AskClipboard([](GtkClipboard* clipboard, std::shared_ptr<ClipboardRequest>* request) {
		gtk_clipboard_request_contents(
			clipboard, gdk_atom_intern_static_string(xmlTarget),
			[](GtkClipboard*, GtkSelectionData* selection, gpointer data) {
				auto r = static_cast<std::shared_ptr<ClipboardRequest>*>(data);
				gint length = selection ? gtk_selection_data_get_length(selection) : -1;
				// In the callback the selection belongs to GTK, so it is read but not freed here,
				// unlike above.
				const guchar* bytes = length > 0 ? gtk_selection_data_get_data(selection) : nullptr;
				(*r)->Finish((const char*) bytes, bytes ? (size_t) length : 0);
				delete r;
			},
			request);
	});
}

bool GtkPlatform::ShowURI(const std::string& uri, std::string* error)
{
	GError* failure = nullptr;
	if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure))
		return true;
	if (error)
		*error = failure ? failure->message : "no program opens it";
	if (failure)
		g_error_free(failure);
	return false;
}

std::vector<std::string> GtkPlatform::ChooseFiles(const FileChoice& choice)
{
	return DesktopFileChooser::Run(choice);
}

bool GtkPlatform::WritePDF(PrintJob& job, const PaperSize& paper, const std::function<bool(const char*, size_t)>& write,
                           std::string* error)
{
	return PdfWriter::Write(job, paper, write, error);
}

Platform::PrintOutcome GtkPlatform::Print(PrintJob& job, std::string* error)
{
	return DesktopPrinter::Run(job, error);
}

void GtkPlatform::AddRecentFile(const std::string& path)
{
	DesktopRecentFiles::Add(path);
}

std::vector<std::string> GtkPlatform::RecentFiles(size_t most)
{
	return DesktopRecentFiles::Read(most);
}
