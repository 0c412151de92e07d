// A second program for the desktop tests: one text entry that takes text
// dragged onto it and offers its selected text to drags, as an ordinary
// GTK program does. Every change of its text is written to the file.
//
//   drag_partner FILE TEXT

#include <cstdio>
#include <gtk/gtk.h>

namespace {

void WriteText(GtkEditable* entry, gpointer file)
{
	if (FILE* out = fopen(static_cast<const char*>(file), "w")) {
		fputs(gtk_entry_get_text(GTK_ENTRY(entry)), out);
		fclose(out);
	}
}

}  // namespace

int main(int argc, char** argv)
{
	gtk_init(&argc, &argv);
	if (argc != 3) {
		fprintf(stderr, "usage: drag_partner FILE TEXT\n");
		return 2;
	}
	GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	gtk_window_set_title(GTK_WINDOW(window), "Drag partner");
	gtk_window_set_default_size(GTK_WINDOW(window), 240, 40);
	gtk_window_move(GTK_WINDOW(window), 600, 40);
	GtkWidget* entry = gtk_entry_new();
	gtk_entry_set_text(GTK_ENTRY(entry), argv[2]);
	gtk_container_add(GTK_CONTAINER(window), entry);
	g_signal_connect(entry, "changed", G_CALLBACK(WriteText), argv[1]);
	g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
	gtk_widget_show_all(window);
	WriteText(GTK_EDITABLE(entry), argv[1]);
	gtk_main();
	return 0;
}
