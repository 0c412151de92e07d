// A second program for the desktop tests: one text entry that takes text
// dragged onto it and offers its selected text to drags, as an ordinary
// GTK program does, and below it a label that offers a fixed text to drags
// started anywhere on it (an entry starts a drag only on selected text,
// which a test cannot rely on). Every change of the entry's text is written
// to the file.
//
//   drag_partner FILE TEXT [OFFERED]
//
// TEXT is the entry's first text; the label shows and offers OFFERED
// (TEXT when not given).

#include <cstdio>
#include <cstring>
#include <gtk/gtk.h>

namespace {

void WriteText(GtkEditable* entry, gpointer file)
{
	if (FILE* out = fopen(static_cast<const char*>(file), "w")) {
		fputs(gtk_entry_get_text(GTK_ENTRY(entry)), out);
		fclose(out);
	}
}

void OfferText(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer text)
{
	const char* offered = static_cast<const char*>(text);
	gtk_selection_data_set_text(data, offered, (gint) strlen(offered));
}

}  // namespace

int main(int argc, char** argv)
{
	gtk_init(&argc, &argv);
	if (argc != 3 && argc != 4) {
		fprintf(stderr, "usage: drag_partner FILE TEXT [OFFERED]\n");
		return 2;
	}
	char* offered = argv[argc == 4 ? 3 : 2];
	GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	gtk_window_set_title(GTK_WINDOW(window), "Drag partner");
	gtk_window_set_default_size(GTK_WINDOW(window), 240, 40);
	gtk_window_move(GTK_WINDOW(window), 600, 40);
	GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
	GtkWidget* entry = gtk_entry_new();
	gtk_entry_set_text(GTK_ENTRY(entry), argv[2]);
	gtk_box_pack_start(GTK_BOX(column), entry, FALSE, FALSE, 0);
	// An event box: a label has no window of its own to take the press.
	GtkWidget* source = gtk_event_box_new();
	gtk_widget_set_size_request(source, -1, 40);
	gtk_container_add(GTK_CONTAINER(source), gtk_label_new(offered));
	gtk_drag_source_set(source, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
	gtk_drag_source_add_text_targets(source);
	g_signal_connect(source, "drag-data-get", G_CALLBACK(OfferText), offered);
	gtk_box_pack_start(GTK_BOX(column), source, TRUE, TRUE, 0);
	gtk_container_add(GTK_CONTAINER(window), column);
	g_signal_connect(entry, "changed", G_CALLBACK(WriteText), argv[1]);
	g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
	gtk_widget_show_all(window);
	WriteText(GTK_EDITABLE(entry), argv[1]);
	gtk_main();
	return 0;
}
