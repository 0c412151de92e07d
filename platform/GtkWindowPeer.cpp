/*
 * Carries events and requests between one GTK toplevel and the program's Window. Signal handlers
 * on the main thread turn GTK events into BMessages and post them through GtkWindowState::Post;
 * the peer's methods go the other way and have their GTK calls made on the main thread. Both sides
 * share one GtkWindowState: its mutex guards the window pointer, the frame and the pointer's
 * state, and paintMutex guards the number of the last paint. Drawing lands in the canvas,
 * Invalidate queues an area of it, OnDraw copies that to the screen, and WaitForScreen waits for
 * the copy.
 */
#include "GtkWindowPeer.h"

#include "CairoCanvas.h"
#include "MainThread.h"
#include "app/Keys.h"
#include "app/MessageCode.h"
#include "app/NativeView.h"
#include "app/Window.h"
#include "foundation/ProgramName.h"
#include "foundation/UTF8Utils.h"

#include <atomic>
#include <vector>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <gtk/gtk.h>
#include <mutex>

[[maybe_unused]] static constexpr bool useAssertions = true;

// Posted work holds a share of this, so it can run after the peer is gone. The signal handlers
// have a raw pointer instead, so the widgets must be destroyed before the last share goes, which
// Close does.
struct GtkWindowState {
	std::mutex mutex;
	Window* window = nullptr;  // null once closed
	Rectangle frame;
	BPoint mouse;
	int buttons = 0;
	// The modifier keys held, as the pointer reads them.
	int pointerModifiers = 0;
	std::unique_ptr<CairoCanvas> canvas;
	std::atomic<int> paints{0};
	// Repaints asked for, queued on the main thread, and painted: each
	// paint shows everything queued before it.
	std::atomic<long> invalidations{0};
	long queued = 0;  // main thread only
	std::mutex paintMutex;
	std::condition_variable painted;
	long paintedUpTo = 0;
	std::atomic<bool> mapped{false};

	// Main thread only.
	GtkWidget* widget = nullptr;
	GtkWidget* area = nullptr;
	GtkIMContext* im = nullptr;
	GtkWindowGroup* group = nullptr;
	std::string title;
	bool edited = false;
	bool shownOnce = false;
	// Modifiers of the last key given to the input method; OnCommit puts them on the text that
	// comes out of it.
	int keyModifiers = 0;
	// Length of the current run of presses, with no upper limit; the fields below describe the
	// last press, which decides whether the next one continues the run.
	int clicks = 0;
	guint32 lastPressTime = 0;
	double lastPressX = 0, lastPressY = 0;
	guint lastPressButton = 0;
	// What a drag out of the window offers (the XML empty: plain text only).
	std::string dragText;
	std::string dragXML;

	// Posts while holding the lock, so once Close has cleared window no later message reaches it.
	// Callers must not hold the mutex, which is not recursive.
	void Post(const BMessage& message)
	{
		std::lock_guard<std::mutex> guard(mutex);
		if (window)
			window->PostMessage(message);
	}
};

namespace {

// What the desktop shows: the document's name, marked while it has unsaved
// changes, then the program's name ("*notes.xhtml – Tarnwick").
void ShowTitle(GtkWindowState* state)
{
	std::string shown = state->edited ? "*" : "";
	if (!state->title.empty())
		shown += state->title + " \u2013 ";
	shown += programName;
	gtk_window_set_title(GTK_WINDOW(state->widget), shown.c_str());
}

// GDK counts the middle button as 2 and the right one as 3. Other buttons have no bit; a press of
// one is still posted, with the held buttons unchanged.
int ButtonBit(guint button)
{
	switch (button) {
		case 1:
			return Keys::primaryButton;
		case 2:
			return Keys::tertiaryButton;
		case 3:
			return Keys::secondaryButton;
		default:
			return 0;
	}
}

// An event's state is from before the event, so OnButtonPress adds the button just pressed and
// OnButtonRelease takes the released one away.
int ButtonBits(guint state)
{
	return ((state & GDK_BUTTON1_MASK) ? Keys::primaryButton : 0) |
	       ((state & GDK_BUTTON3_MASK) ? Keys::secondaryButton : 0) |
	       ((state & GDK_BUTTON2_MASK) ? Keys::tertiaryButton : 0);
}

// Ctrl is the command key, except with the left and right arrows (word
// moves), where it is the option key like Alt.
int KeyModifiers(guint state, guint keyval)
{
	int modifiers = 0;
	if (state & GDK_SHIFT_MASK)
		modifiers |= Keys::shiftModifier;
	bool horizontalArrow =
		keyval == GDK_KEY_Left || keyval == GDK_KEY_Right || keyval == GDK_KEY_KP_Left || keyval == GDK_KEY_KP_Right;
	// Ctrl+C thus gives command, Ctrl+Left gives option, and Ctrl+Alt+C gives both.
	if (state & GDK_CONTROL_MASK)
		modifiers |= horizontalArrow ? Keys::optionModifier : Keys::commandModifier;
	if (state & GDK_MOD1_MASK)
		modifiers |= Keys::optionModifier;
	return modifiers;
}

// Ctrl held with the pointer is the option key (copying at a drop).
int MouseModifiers(guint state)
{
	// Ctrl and Alt end in the same bit, and the command key is never reported for the pointer.
	int modifiers = 0;
	if (state & GDK_SHIFT_MASK)
		modifiers |= Keys::shiftModifier;
	if (state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))
		modifiers |= Keys::optionModifier;
	return modifiers;
}

// The byte of a special key, or 0.
char SpecialKeyByte(guint keyval)
{
	// Keypad keys give the byte of their twins, so the receiver cannot tell them apart. A zero
	// sends OnKeyPress on to its other ways of handling the key.
	switch (keyval) {
		case GDK_KEY_Page_Up:
		case GDK_KEY_KP_Page_Up:
			return 0x0B;
		case GDK_KEY_Page_Down:
		case GDK_KEY_KP_Page_Down:
			return 0x0C;
		case GDK_KEY_Home:
		case GDK_KEY_KP_Home:
			return 0x01;
		case GDK_KEY_End:
		case GDK_KEY_KP_End:
			return 0x04;
		case GDK_KEY_Up:
		case GDK_KEY_KP_Up:
			return 0x1E;
		case GDK_KEY_Down:
		case GDK_KEY_KP_Down:
			return 0x1F;
		case GDK_KEY_Left:
		case GDK_KEY_KP_Left:
			return 0x1C;
		case GDK_KEY_Right:
		case GDK_KEY_KP_Right:
			return 0x1D;
		case GDK_KEY_Escape:
			return 0x1B;
		case GDK_KEY_Delete:
		case GDK_KEY_KP_Delete:
			return 0x7F;
		case GDK_KEY_Return:
		case GDK_KEY_KP_Enter:
			return Keys::returnByte;
		case GDK_KEY_Tab:
		case GDK_KEY_ISO_Left_Tab:
			return Keys::tabByte;
		case GDK_KEY_BackSpace:
			return Keys::backspaceByte;
		default:
			return 0;
	}
}

void PostKey(GtkWindowState* state, const std::string& bytes, int modifiers)
{
	BMessage key(SystemMessage::keyDown);
	key.AddString("bytes", bytes);
	// The character also goes byte by byte: "é" is one string of two bytes and two numbers, 195
	// and 169. The cast keeps them from turning negative where char is signed.
	for (char byte : bytes)
		key.AddInt32("byte", (unsigned char) byte);
	key.AddInt32("modifiers", modifiers);
	state->Post(key);
}

// A key event's state is the one before the key: a modifier key pressed
// or released changes what is held from now on.
void SetHeldModifiers(GtkWindowState* state, GdkEventKey* event, bool pressed)
{
	guint mask = 0;
	switch (event->keyval) {
		case GDK_KEY_Control_L:
		case GDK_KEY_Control_R:
			mask = GDK_CONTROL_MASK;
			break;
		case GDK_KEY_Alt_L:
		case GDK_KEY_Alt_R:
		case GDK_KEY_Meta_L:
		case GDK_KEY_Meta_R:
			mask = GDK_MOD1_MASK;
			break;
		case GDK_KEY_Shift_L:
		case GDK_KEY_Shift_R:
			mask = GDK_SHIFT_MASK;
			break;
		default:
			break;
	}
	// Pressing Ctrl arrives with its bit clear and releasing it with the bit still set; this turns
	// both round. For other keys mask is 0 and the state stands.
	guint held = pressed ? (event->state | mask) : (event->state & ~mask);
	std::lock_guard<std::mutex> guard(state->mutex);
	state->pointerModifiers = MouseModifiers(held);
}

// Tries three ways in turn: a special key, a shortcut, then the input method, whose text is posted
// by OnCommit.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	SetHeldModifiers(state, event, true);
	int modifiers = KeyModifiers(event->state, event->keyval);
	if (char special = SpecialKeyByte(event->keyval)) {
		// Ends a composition under way, so the input method does not carry it past a key it never
		// saw.
		gtk_im_context_reset(state->im);
		PostKey(state, std::string(1, special), modifiers);
		return TRUE;
	}
	if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) {
		// Shortcuts bypass the input method: the key's own character.
		gunichar c = gdk_keyval_to_unicode(event->keyval);
		// Keys without a character, such as Ctrl+F5, post nothing but still count as handled.
		if (c) {
			char utf8[8];
			int length = g_unichar_to_utf8(c, utf8);
			PostKey(state, std::string(utf8, (size_t) length), modifiers);
		}
		return TRUE;
	}
	// Stored before the filter call, because OnCommit may run inside it.
	state->keyModifiers = modifiers;
	return gtk_im_context_filter_keypress(state->im, event);
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	SetHeldModifiers(state, event, false);
	return gtk_im_context_filter_keypress(state->im, event);
}

// Text from the input method: one key-down per character.
void OnCommit(GtkIMContext*, const gchar* text, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	string_slice rest(text);
	// One commit may hold several characters: "日本" gives two messages of three bytes each, with
	// the same modifiers.
	while (!rest.empty()) {
		unsigned int bytes = UTF8Utils::BytesForNChars(rest, 1);
		PostKey(state, std::string(rest.begin(), bytes), state->keyModifiers);
		rest.eraseFirst(bytes);
	}
}

// Called before the event's message is posted, so a window that handles the message finds the
// pointer at least as new when it asks.
void SetPointer(GtkWindowState* state, double x, double y, int buttons, guint modifierState)
{
	std::lock_guard<std::mutex> guard(state->mutex);
	state->mouse = BPoint((float) x, (float) y);
	state->buttons = buttons;
	state->pointerModifiers = MouseModifiers(modifierState);
}

gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	if (event->type != GDK_BUTTON_PRESS)
		return TRUE;  // GDK's own double and triple presses: counted below
	gtk_widget_grab_focus(widget);
	int doubleTime = 400, doubleDistance = 5;
	g_object_get(gtk_widget_get_settings(widget), "gtk-double-click-time", &doubleTime, "gtk-double-click-distance",
	             &doubleDistance, nullptr);
	// Time and distance are measured from the press before, not from the first: with 400 ms
	// allowed, presses in one spot at 1000, 1300 and 1600 ms count 1, 2 and 3. The unsigned
	// subtraction stays right when the 32-bit event clock wraps.
	bool again = state->clicks > 0 && event->button == state->lastPressButton &&
	             event->time - state->lastPressTime <= (guint32) doubleTime &&
	             std::fabs(event->x - state->lastPressX) <= doubleDistance &&
	             std::fabs(event->y - state->lastPressY) <= doubleDistance;
	state->clicks = again ? state->clicks + 1 : 1;
	state->lastPressButton = event->button;
	state->lastPressTime = event->time;
	state->lastPressX = event->x;
	state->lastPressY = event->y;
	int buttons = ButtonBits(event->state) | ButtonBit(event->button);
	SetPointer(state, event->x, event->y, buttons, event->state);
	BMessage down(SystemMessage::mouseDown);
	down.AddPoint("where", BPoint((float) event->x, (float) event->y));
	down.AddInt32("buttons", buttons);
	down.AddInt32("clicks", state->clicks);
	down.AddInt32("modifiers", MouseModifiers(event->state));
	state->Post(down);
	return TRUE;
}

gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	int buttons = ButtonBits(event->state) & ~ButtonBit(event->button);
	SetPointer(state, event->x, event->y, buttons, event->state);
	BMessage up(SystemMessage::mouseUp);
	up.AddPoint("where", BPoint((float) event->x, (float) event->y));
	up.AddInt32("buttons", buttons);
	state->Post(up);
	return TRUE;
}

void PostMoved(GtkWindowState* state, double x, double y, guint modifierState, int transit)
{
	SetPointer(state, x, y, ButtonBits(modifierState), modifierState);
	BMessage moved(SystemMessage::mouseMoved);
	moved.AddPoint("where", BPoint((float) x, (float) y));
	moved.AddInt32("buttons", ButtonBits(modifierState));
	moved.AddInt32("transit", transit);
	state->Post(moved);
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
	PostMoved(static_cast<GtkWindowState*>(data), event->x, event->y, event->state, NativeView::insideView);
	return TRUE;
}

gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data)
{
	int transit = event->type == GDK_ENTER_NOTIFY ? NativeView::enteredView : NativeView::exitedView;
	PostMoved(static_cast<GtkWindowState*>(data), event->x, event->y, event->state, transit);
	return TRUE;
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	// Rectangle by rectangle: painted at once, the pixels of the whole
	// box around them would go to the X server, not just those asked for.
	cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
	// Fails for a clip that is not made of rectangles; the whole canvas is then painted and cairo
	// cuts it to the clip.
	if (clip->status == CAIRO_STATUS_SUCCESS) {
		for (int i = 0; i < clip->num_rectangles; ++i) {
			const cairo_rectangle_t& rect = clip->rectangles[i];
			// Rounded outwards to whole pixels: 10.5 to 20.2 becomes 10 to 21, so 11 columns are
			// copied.
			int left = (int) std::floor(rect.x), top = (int) std::floor(rect.y);
			int right = (int) std::ceil(rect.x + rect.width), bottom = (int) std::ceil(rect.y + rect.height);
			state->canvas->PaintTo(cr, left, top, right - left, bottom - top);
		}
	}
	else
		state->canvas->PaintTo(cr, 0, 0, state->canvas->PixelWidth(), state->canvas->PixelHeight());
	cairo_rectangle_list_destroy(clip);
	++state->paints;
	{
		// Set under the lock, so a waiter cannot test the old number and then sleep through the
		// notification.
		std::lock_guard<std::mutex> guard(state->paintMutex);
		state->paintedUpTo = state->queued;
	}
	state->painted.notify_all();
	return TRUE;
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	// GDK gives a count of pixels and Rectangle the distance between the first and last: 800
	// pixels give a width of 799.
	float width = (float) event->width - 1, height = (float) event->height - 1;
	bool moved, resized;
	{
		std::lock_guard<std::mutex> guard(state->mutex);
		// MoveTo has already stored the place it asked for, so an event confirming exactly that
		// counts as no move; another place chosen by the window manager does.
		moved = state->frame.left != (float) event->x || state->frame.top != (float) event->y;
		resized = state->frame.Width() != width || state->frame.Height() != height;
		state->frame =
			Rectangle((float) event->x, (float) event->y, (float) event->x + width, (float) event->y + height);
	}
	// Outside the lock above, because Post takes the same mutex.
	if (moved) {
		BMessage message(SystemMessage::windowMoved);
		message.AddPoint("where", BPoint((float) event->x, (float) event->y));
		state->Post(message);
	}
	if (resized) {
		// Resized before the messages go out, so the window answers the update with a canvas of
		// the new size.
		state->canvas->Resize(event->width, event->height);
		BMessage message(SystemMessage::windowResized);
		message.AddFloat("width", width);
		message.AddFloat("height", height);
		state->Post(message);
		BMessage update(SystemMessage::update);
		update.AddRect("frame", Rectangle(0.0f, 0.0f, width, height));
		state->Post(update);
	}
	// Lets GTK's own handler run, which needs the event for the window's layout.
	return FALSE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data)
{
	// The window decides through QuitRequested; it closes itself.
	static_cast<GtkWindowState*>(data)->Post(BMessage(SystemMessage::quitRequested));
	// Handled: otherwise GTK would destroy the widget at once.
	return TRUE;
}

// The input method needs a GDK window, and the area has none before it is realized.
void OnRealize(GtkWidget* area, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	gtk_im_context_set_client_window(state->im, gtk_widget_get_window(area));
}

gboolean OnMapChanged(GtkWidget*, GdkEvent* event, gpointer data)
{
	auto state = static_cast<GtkWindowState*>(data);
	state->mapped = event->type == GDK_MAP;
	// A thread in WaitForScreen looks again and leaves when the window is no longer mapped, as no
	// draw would come.
	state->painted.notify_all();
	return FALSE;
}

// Drag and drop with other programs. What is dropped is told by the
// target's info; a drag out offers text and, when there is some, XML.
enum DragInfo : guint { droppedFiles = 1, droppedText, offeredText, offeredXML };

// The text types share one info, as GTK decodes them alike. XML is offered to other programs but
// not taken from them.
const GtkTargetEntry dropTargets[] = {
	{(gchar*) "text/uri-list", 0, droppedFiles},
	{(gchar*) "text/plain;charset=utf-8", 0, droppedText},
	{(gchar*) "UTF8_STRING", 0, droppedText},
	{(gchar*) "text/plain", 0, droppedText},
};

// The destination is set up without GTK's default drop, so each drop is answered here: refused at
// once, or finished by OnDragDataReceived when its data has come.
gboolean OnDragDrop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer)
{
	// A drag of this window's own leaves by the window's edge: come back,
	// it is nobody's to drop here.
	GdkAtom target =
		gtk_drag_get_source_widget(context) == widget ? GDK_NONE : gtk_drag_dest_find_target(widget, context, nullptr);
	if (target == GDK_NONE)
		gtk_drag_finish(context, FALSE, FALSE, time);
	else
		gtk_drag_get_data(widget, context, target, time);
	return TRUE;
}

// Local files only: a URI of another kind names nothing this program can open.
std::vector<std::string> LocalPaths(GtkSelectionData* data)
{
	std::vector<std::string> paths;
	gchar** uris = gtk_selection_data_get_uris(data);
	for (gchar** uri = uris; uri && *uri; ++uri) {
		if (!g_str_has_prefix(*uri, "file:"))
			continue;
		// Undoes percent escapes, so a%20b becomes "a b"; a malformed URI gives null and is
		// skipped.
		if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
			paths.emplace_back(path);
			g_free(path);
		}
	}
	g_strfreev(uris);
	return paths;
}

void OnDragDataReceived(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info,
                        guint time, gpointer state)
{
	bool taken = false;
	if (info == droppedFiles) {
		std::vector<std::string> paths = LocalPaths(data);
		if (!paths.empty()) {
			BMessage drop(SystemMessage::filesDropped);
			drop.AddPoint("where", BPoint((float) x, (float) y));
			for (const std::string& path : paths)
				drop.AddString("refs", path);
			static_cast<GtkWindowState*>(state)->Post(drop);
			taken = true;
		}
	}
	else if (guchar* text = gtk_selection_data_get_text(data)) {
		const char* utf8 = reinterpret_cast<const char*>(text);
		if (*utf8 && g_utf8_validate(utf8, -1, nullptr)) {
			BMessage drop(SystemMessage::textDropped);
			drop.AddPoint("where", BPoint((float) x, (float) y));
			drop.AddString("text", utf8);
			static_cast<GtkWindowState*>(state)->Post(drop);
			taken = true;
		}
		g_free(text);
	}
	// The other program never deletes its side: whether the text goes in
	// is only known on the window's thread, and a move that found no place
	// here must not lose it.
	gtk_drag_finish(context, taken, FALSE, time);
}

// Runs when the receiving program asks, which can be after DragOut has returned, so it reads the
// copies DragOut left in the state.
void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, gpointer state)
{
	auto s = static_cast<GtkWindowState*>(state);
	if (info == offeredXML)
		gtk_selection_data_set(data, gdk_atom_intern_static_string("text/xml"), 8,
		                       reinterpret_cast<const guchar*>(s->dragXML.data()), (gint) s->dragXML.size());
	else
		gtk_selection_data_set_text(data, s->dragText.data(), (gint) s->dragText.size());
}

// The program that took the drop asked for a move.
void OnDragDataDelete(GtkWidget*, GdkDragContext*, gpointer state)
{
	static_cast<GtkWindowState*>(state)->Post(BMessage(SystemMessage::dragMovedOut));
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data)
{
	gtk_im_context_focus_in(static_cast<GtkWindowState*>(data)->im);
	return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data)
{
	gtk_im_context_focus_out(static_cast<GtkWindowState*>(data)->im);
	return FALSE;
}

}  // namespace

GtkWindowPeer::GtkWindowPeer(Window* window, const Rectangle& frame, const std::string& title, Look look)
	: state(std::make_shared<GtkWindowState>())
{
	state->window = window;
	state->frame = frame;
	// A frame's edges are both inside it, so 0 to 799 needs 800 pixels; hence the added 1 here and
	// below.
	state->canvas = std::make_unique<CairoCanvas>((int) frame.Width() + 1, (int) frame.Height() + 1);
	GtkWindowState* s = state.get();
	MainThread::Run([s, frame, title, look] {
		s->widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
		// A group of its own: an alert modal to this window leaves the
		// other windows working.
		s->group = gtk_window_group_new();
		gtk_window_group_add_window(s->group, GTK_WINDOW(s->widget));
		s->title = title;
		ShowTitle(s);
		gtk_window_set_default_size(GTK_WINDOW(s->widget), (int) frame.Width() + 1, (int) frame.Height() + 1);
		gtk_window_move(GTK_WINDOW(s->widget), (int) frame.left, (int) frame.top);
		gtk_window_set_decorated(GTK_WINDOW(s->widget), look == TitledLook);
		s->area = gtk_drawing_area_new();
		// A drawing area takes no focus by default, and key events go to the focused widget.
		gtk_widget_set_can_focus(s->area, TRUE);
		// Nor is it sent these events unless they are asked for, which has to happen before it is
		// realized.
		gtk_widget_add_events(s->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
		                                   GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_ENTER_NOTIFY_MASK |
		                                   GDK_LEAVE_NOTIFY_MASK | GDK_FOCUS_CHANGE_MASK);
		gtk_container_add(GTK_CONTAINER(s->widget), s->area);
		s->im = gtk_im_multicontext_new();
		g_signal_connect(s->im, "commit", G_CALLBACK(OnCommit), s);
		g_signal_connect(s->area, "realize", G_CALLBACK(OnRealize), s);
		g_signal_connect(s->area, "draw", G_CALLBACK(OnDraw), s);
		g_signal_connect(s->area, "key-press-event", G_CALLBACK(OnKeyPress), s);
		g_signal_connect(s->area, "key-release-event", G_CALLBACK(OnKeyRelease), s);
		g_signal_connect(s->area, "button-press-event", G_CALLBACK(OnButtonPress), s);
		g_signal_connect(s->area, "button-release-event", G_CALLBACK(OnButtonRelease), s);
		g_signal_connect(s->area, "motion-notify-event", G_CALLBACK(OnMotion), s);
		g_signal_connect(s->area, "enter-notify-event", G_CALLBACK(OnCrossing), s);
		g_signal_connect(s->area, "leave-notify-event", G_CALLBACK(OnCrossing), s);
		gtk_drag_dest_set(s->area, (GtkDestDefaults) (GTK_DEST_DEFAULT_MOTION | GTK_DEST_DEFAULT_HIGHLIGHT),
		                  dropTargets, G_N_ELEMENTS(dropTargets), (GdkDragAction) (GDK_ACTION_COPY | GDK_ACTION_MOVE));
		g_signal_connect(s->area, "drag-drop", G_CALLBACK(OnDragDrop), s);
		g_signal_connect(s->area, "drag-data-received", G_CALLBACK(OnDragDataReceived), s);
		g_signal_connect(s->area, "drag-data-get", G_CALLBACK(OnDragDataGet), s);
		g_signal_connect(s->area, "drag-data-delete", G_CALLBACK(OnDragDataDelete), s);
		g_signal_connect(s->area, "focus-in-event", G_CALLBACK(OnFocusIn), s);
		g_signal_connect(s->area, "focus-out-event", G_CALLBACK(OnFocusOut), s);
		g_signal_connect(s->widget, "configure-event", G_CALLBACK(OnConfigure), s);
		g_signal_connect(s->widget, "delete-event", G_CALLBACK(OnDelete), s);
		g_signal_connect(s->widget, "map-event", G_CALLBACK(OnMapChanged), s);
		g_signal_connect(s->widget, "unmap-event", G_CALLBACK(OnMapChanged), s);
	});
}

GtkWindowPeer::~GtkWindowPeer()
{
	Close();
}

void GtkWindowPeer::Show()
{
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s] {
		if (!s->widget)
			return;
		gtk_widget_show_all(s->widget);
		gtk_widget_grab_focus(s->area);
		gtk_window_present(GTK_WINDOW(s->widget));
		// On the first showing the window is asked to draw everything; later showings paint the
		// canvas as it stands.
		if (!s->shownOnce) {
			s->shownOnce = true;
			BMessage update(SystemMessage::update);
			Rectangle frame;
			{
				// Copied and let go before Post, which locks the same mutex.
				std::lock_guard<std::mutex> guard(s->mutex);
				frame = s->frame;
			}
			// Updates are in the window's own coordinates: a frame of 100, 50, 899, 649 becomes 0,
			// 0, 799, 599.
			update.AddRect("frame", frame.OffsetToCopy(0, 0));
			s->Post(update);
		}
	});
}

void GtkWindowPeer::Hide()
{
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s] {
		if (s->widget)
			gtk_widget_hide(s->widget);
	});
}

void GtkWindowPeer::SetTitle(const std::string& title)
{
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s, title] {
		s->title = title;
		if (s->widget)
			ShowTitle(s.get());
	});
}

void GtkWindowPeer::SetEdited(bool edited)
{
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s, edited] {
		s->edited = edited;
		if (s->widget)
			ShowTitle(s.get());
	});
}

void GtkWindowPeer::SetLook(Look look)
{
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s, look] {
		if (s->widget)
			gtk_window_set_decorated(GTK_WINDOW(s->widget), look == TitledLook);
	});
}

Rectangle GtkWindowPeer::Frame() const
{
	std::lock_guard<std::mutex> guard(state->mutex);
	return state->frame;
}

void GtkWindowPeer::MoveTo(float left, float top)
{
	{
		std::lock_guard<std::mutex> guard(state->mutex);
		// Frame gives the new place at once; OnConfigure puts it right if the window lands
		// elsewhere.
		state->frame.OffsetTo(left, top);
	}
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s, left, top] {
		if (s->widget)
			gtk_window_move(GTK_WINDOW(s->widget), (int) left, (int) top);
	});
}

void GtkWindowPeer::ResizeTo(float width, float height)
{
	// The frame changes when the window system confirms the new size.
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s, width, height] {
		if (s->widget)
			gtk_window_resize(GTK_WINDOW(s->widget), (int) width + 1, (int) height + 1);
	});
}

void GtkWindowPeer::Activate()
{
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s] {
		if (s->widget)
			gtk_window_present(GTK_WINDOW(s->widget));
	});
}

// OnConfigure resizes this same canvas rather than replacing it, so the reference holds as long as
// the state.
Canvas& GtkWindowPeer::FrontBuffer()
{
	return *state->canvas;
}

void GtkWindowPeer::Invalidate(const Rectangle& area)
{
	std::shared_ptr<GtkWindowState> s = state;
	BRegion::Span span = BRegion::SpanOf(area);
	// Numbered on the calling thread, so a WaitForScreen right after this call waits for this area
	// too.
	long number = ++s->invalidations;
	MainThread::Post([s, span, number] {
		if (s->area) {
			gtk_widget_queue_draw_area(s->area, span.left, span.top, span.right - span.left + 1,
			                           span.bottom - span.top + 1);
			std::lock_guard<std::mutex> guard(s->paintMutex);
			// Two threads can take their numbers in one order and post in the other; queued must
			// not go back.
			if (number > s->queued)
				s->queued = number;
		}
	});
}

void GtkWindowPeer::InvalidateRegion(const BRegion& area)
{
	std::shared_ptr<GtkWindowState> s = state;
	// Copied, as area may be gone when the posted work runs.
	std::vector<BRegion::Span> spans = area.Spans();
	long number = ++s->invalidations;
	MainThread::Post([s, spans = std::move(spans), number] {
		if (s->area) {
			// Only these rectangles are painted again from the front buffer.
			cairo_region_t* region = cairo_region_create();
			for (const BRegion::Span& span : spans) {
				cairo_rectangle_int_t rect{span.left, span.top, span.right - span.left + 1, span.bottom - span.top + 1};
				cairo_region_union_rectangle(region, &rect);
			}
			gtk_widget_queue_draw_region(s->area, region);
			cairo_region_destroy(region);
			std::lock_guard<std::mutex> guard(s->paintMutex);
			if (number > s->queued)
				s->queued = number;
		}
	});
}

// Keeps a drawing thread in step with the screen. It returns when the paint is done, the window is
// unmapped or the time is up, without saying which.
void GtkWindowPeer::WaitForScreen()
{
	if (MainThread::IsCurrent())
		return;  // the main thread paints only after this returns
	long wanted = state->invalidations.load();
	std::unique_lock<std::mutex> guard(state->paintMutex);
	// A frame or two at most: a window that is not shown never paints.
	state->painted.wait_for(guard, std::chrono::milliseconds(100),
	                        [&] { return state->paintedUpTo >= wanted || !state->mapped; });
}

// The place of the last pointer event in the drawing area's coordinates, not a fresh question to
// the desktop.
BPoint GtkWindowPeer::MousePoint() const
{
	std::lock_guard<std::mutex> guard(state->mutex);
	return state->mouse;
}

int GtkWindowPeer::MouseButtons() const
{
	std::lock_guard<std::mutex> guard(state->mutex);
	return state->buttons;
}

int GtkWindowPeer::PointerModifiers() const
{
	std::lock_guard<std::mutex> guard(state->mutex);
	return state->pointerModifiers;
}

bool GtkWindowPeer::DragOut(BPoint where, const std::string& text, const std::string& xml)
{
	if (text.empty() && xml.empty())
		return false;
	bool started = false;
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s, where, text, xml, &started] {
		// For a closed or not yet realized window started stays false, and the held buttons are
		// left as they are.
		if (!s->area || !gtk_widget_get_realized(s->area))
			return;
		s->dragText = text;
		s->dragXML = xml;
		GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
		gtk_target_list_add_text_targets(targets, offeredText);
		if (!xml.empty())
			gtk_target_list_add(targets, gdk_atom_intern_static_string("text/xml"), 0, offeredXML);
		// A copy unless the other program asks for a move (Shift, as its
		// desktop has it).
		GdkDragContext* context =
			gtk_drag_begin_with_coordinates(s->area, targets, (GdkDragAction) (GDK_ACTION_COPY | GDK_ACTION_MOVE), 1,
		                                    nullptr, (gint) where.x, (gint) where.y);
		gtk_target_list_unref(targets);
		started = context != nullptr;
	});
	if (started) {
		// The desktop has the pointer now: this window's drag is over.
		std::lock_guard<std::mutex> guard(state->mutex);
		state->buttons = 0;
	}
	return started;
}

// Can run twice, from the owner and from the destructor: each pointer is cleared after its object
// is released, so the second pass finds nothing to do.
void GtkWindowPeer::Close()
{
	{
		std::lock_guard<std::mutex> guard(state->mutex);
		// Done first, so events raised while the widgets are destroyed reach nobody.
		state->window = nullptr;
	}
	std::shared_ptr<GtkWindowState> s = state;
	MainThread::Run([s] {
		if (s->widget) {
			gtk_widget_destroy(s->widget);
			s->widget = nullptr;
			// The area went with its parent; Invalidate work still queued checks for this null.
			s->area = nullptr;
		}
		if (s->group) {
			g_object_unref(s->group);
			s->group = nullptr;
		}
		s->mapped = false;
		s->painted.notify_all();
		// Released after the widgets, because the key and focus handlers use it without a check
		// and may run during the destruction.
		if (s->im) {
			g_object_unref(s->im);
			s->im = nullptr;
		}
	});
}

// Counts draws, not requests: invalidations GTK merges into one draw count once.
int GtkWindowPeer::PaintCount() const
{
	return state->paints.load();
}

GtkWindow* GtkWindowPeer::NativeWindow() const
{
	// The widget belongs to the main thread, so this is to be called there; after Close it is
	// null.
	return state->widget ? GTK_WINDOW(state->widget) : nullptr;
}
