// Sanitizer suppressions for the desktop libraries a test program links.
// fontconfig keeps its caches until exit and Pango initialises fontconfig
// on a thread of its own; neither is ours to fix. Pango shares its shaping
// buffers between threads under GLib's own locks, which the thread checker
// cannot see. Add this file to the sources of every test program that
// measures or draws text.

// Only leaks of our own are worth a line of output.
extern "C" const char* __lsan_default_options()
{
	return "print_suppressions=0";
}

extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libfontconfig.so\n"
		   "leak:libpango-1.0.so\n"
		   "leak:libpangoft2-1.0.so\n"
		   "leak:libpangocairo-1.0.so\n"
		   "leak:libcairo.so\n"
		   "leak:libglib-2.0.so\n"
		   "leak:libgobject-2.0.so\n"
		   "leak:libgtk-3.so\n"
		   "leak:libgdk-3.so\n"
		   "leak:libharfbuzz.so\n"
		   "leak:libfreetype.so\n";
}

extern "C" const char* __tsan_default_suppressions()
{
	return "called_from_lib:libfontconfig.so\n"
		   "race:libfontconfig.so\n"
		   "race:libpango-1.0.so\n"
		   "race:libpangoft2-1.0.so\n"
		   "mutex:libpangoft2-1.0.so\n"
		   "mutex:libfontconfig.so\n"
		   "mutex:libglib-2.0.so\n"
		   "race:libharfbuzz.so\n"
		   "race:libglib-2.0.so\n"
		   "race:libgobject-2.0.so\n"
		   "race:libcairo.so\n"
		   "race:libpixman-1.so\n"
		   "race:libgtk-3.so\n"
		   "race:libgdk-3.so\n"
		   "race:libX11.so\n";
}
