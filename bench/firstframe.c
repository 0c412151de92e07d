/* Start to first frame for X11: starts a program, waits for its first toplevel window to be mapped and
 * for the first X DAMAGE report after which that window shows text (at least a share of its pixels
 * darker than a grey level), then watches the program's processor time until it goes quiet (the rest
 * of the document laid out or loaded).
 * Prints one line:
 *   mapped S  first-frame S  window WxH  dark P%  rss MB  quiet S  peak MB  cpu S
 * mapped: from the fork until the window was mapped; first-frame: until that damage was reported;
 * rss: the program's resident memory then; quiet: from the fork until the end of the last 100 ms in
 * which the program used at least 30% of a processor, once it has stayed below that for --quiet
 * seconds; peak: its peak resident memory (VmHWM) by then; cpu: the processor time it used by then.
 * MB are 10^6 bytes.
 * Build: cc -O2 firstframe.c -lX11 -lXdamage -lXfixes -o firstframe
 * Use:   DISPLAY=:N ./firstframe [--dark FRACTION] [--level GREY] [--quiet SECONDS] [--timeout SECONDS]
 *                                [--verbose] PROGRAM [ARGUMENTS...]
 *        (nothing else may draw on the screen meanwhile; a light root window, e.g. Xvfb -wr, so that
 *        a window's undrawn parts do not count as dark). Defaults: 0.3% of the pixels darker than grey
 *        128 of 255 (the mean of red, green and blue); a window's own frame and bars alone stay below
 *        that (gedit's at 1280x1024: 0.13%), a screenful of text is above it (the list of links atop big.xhtml: 0.7%). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_s(void)
{
	struct timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return t.tv_sec + t.tv_nsec / 1e9;
}

/* Processor time of a process (all its threads), in seconds; -1 once it is gone. */
static double cpu_of(pid_t pid)
{
	char path[64], line[4096];
	snprintf(path, sizeof path, "/proc/%d/stat", (int) pid);
	FILE* f = fopen(path, "r");
	if (!f)
		return -1;
	size_t n = fread(line, 1, sizeof line - 1, f);
	fclose(f);
	line[n] = 0;
	/* Fields after the command's name, which may hold spaces: state is the 3rd, utime the 14th. */
	char* p = strrchr(line, ')');
	if (!p)
		return -1;
	unsigned long long utime = 0, stime = 0;
	if (sscanf(p + 2, "%*c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu %llu", &utime, &stime) != 2)
		return -1;
	return (double) (utime + stime) / (double) sysconf(_SC_CLK_TCK);
}

/* A line "Key: N kB" of /proc/PID/status, in MB (10^6 bytes); -1 if absent. */
static double status_mb(pid_t pid, const char* key)
{
	char path[64], line[256];
	snprintf(path, sizeof path, "/proc/%d/status", (int) pid);
	FILE* f = fopen(path, "r");
	if (!f)
		return -1;
	double mb = -1;
	size_t len = strlen(key);
	while (fgets(line, sizeof line, f))
		if (!strncmp(line, key, len) && line[len] == ':') {
			mb = atof(line + len + 1) * 1024 / 1e6;
			break;
		}
	fclose(f);
	return mb;
}

static int ignore_errors(Display* d, XErrorEvent* e)
{
	(void) d;
	(void) e;
	return 0;
}

/* The share of the window's pixels darker than grey LEVEL; -1 if it cannot be read (gone, unmapped). */
static double dark_share(Display* d, Window w, unsigned level, int* width, int* height)
{
	XWindowAttributes a;
	if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0)
		return -1;
	XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
	if (!image)
		return -1;
	*width = a.width;
	*height = a.height;
	unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
	int rs = __builtin_ctzl(rm), gs = __builtin_ctzl(gm), bs = __builtin_ctzl(bm);
	long dark = 0;
	for (int y = 0; y < a.height; y++)
		for (int x = 0; x < a.width; x++) {
			unsigned long p = image->bits_per_pixel == 32
			                      ? ((uint32_t*) (image->data + (long) y * image->bytes_per_line))[x]
			                      : XGetPixel(image, x, y);
			unsigned r = (p & rm) >> rs, g = (p & gm) >> gs, b = (p & bm) >> bs;
			if (r + g + b < 3 * level)
				dark++;
		}
	XDestroyImage(image);
	return (double) dark / ((double) a.width * a.height);
}

static void stop(pid_t pid)
{
	kill(pid, SIGTERM);
	for (int i = 0; i < 40; i++) {
		if (waitpid(pid, 0, WNOHANG) == pid)
			return;
		usleep(50000);
	}
	kill(pid, SIGKILL);
	waitpid(pid, 0, 0);
}

int main(int argc, char** argv)
{
	double dark_needed = 0.003, quiet_needed = 1.0, timeout = 180;
	int verbose = 0, i = 1;
	unsigned level = 128;
	for (; i < argc && argv[i][0] == '-'; i++) {
		if (!strcmp(argv[i], "--dark") && i + 1 < argc)
			dark_needed = atof(argv[++i]);
		else if (!strcmp(argv[i], "--level") && i + 1 < argc)
			level = (unsigned) atoi(argv[++i]);
		else if (!strcmp(argv[i], "--quiet") && i + 1 < argc)
			quiet_needed = atof(argv[++i]);
		else if (!strcmp(argv[i], "--timeout") && i + 1 < argc)
			timeout = atof(argv[++i]);
		else if (!strcmp(argv[i], "--verbose"))
			verbose = 1;
		else if (!strcmp(argv[i], "--")) {
			i++;
			break;
		}
		else {
			fprintf(stderr, "firstframe: unknown option %s\n", argv[i]);
			return 2;
		}
	}
	if (i >= argc) {
		fprintf(stderr,
		        "usage: firstframe [--dark FRACTION] [--level GREY] [--quiet SECONDS] [--timeout SECONDS] [--verbose] "
		        "PROGRAM [ARGUMENTS...]\n");
		return 2;
	}
	Display* d = XOpenDisplay(0);
	if (!d) {
		fprintf(stderr, "firstframe: no display\n");
		return 2;
	}
	int dmg_base, dmg_err;
	if (!XDamageQueryExtension(d, &dmg_base, &dmg_err)) {
		fprintf(stderr, "firstframe: no DAMAGE\n");
		return 2;
	}
	XSetErrorHandler(ignore_errors);
	fcntl(ConnectionNumber(d), F_SETFD, FD_CLOEXEC);
	Window root = DefaultRootWindow(d);
	XSelectInput(d, root, SubstructureNotifyMask);
	Damage damage = XDamageCreate(d, root, XDamageReportNonEmpty);
	XSync(d, False);
	XDamageSubtract(d, damage, None, None);
	XSync(d, False);
	while (XPending(d)) {
		XEvent e;
		XNextEvent(d, &e);
	}

	double t0 = now_s();
	pid_t pid = fork();
	if (pid < 0) {
		perror("firstframe: fork");
		return 2;
	}
	if (pid == 0) {
		execvp(argv[i], argv + i);
		fprintf(stderr, "firstframe: cannot start %s: %s\n", argv[i], strerror(errno));
		_exit(127);
	}

	Window target = None;
	double mapped_at = -1, frame_at = -1, rss = -1, share = 0, last_busy = 0, sampled_at = t0, sampled_cpu = 0;
	int width = 0, height = 0, status = 0;
	const double interval = 0.1, busy = 0.3;
	int fd = ConnectionNumber(d);
	for (;;) {
		double now = now_s();
		if (now - t0 > timeout) {
			if (frame_at < 0)
				printf("no frame with text within %.0f s (window mapped: %s)\n", timeout, mapped_at < 0 ? "no" : "yes");
			else
				printf("mapped %.3f s  first-frame %.3f s  window %dx%d  dark %.1f%%  rss %.1f MB  quiet >%.0f s  "
				       "peak %.1f MB  cpu %.2f s\n",
				       mapped_at - t0, frame_at - t0, width, height, share * 100, rss, timeout, status_mb(pid, "VmHWM"),
				       cpu_of(pid));
			stop(pid);
			return 1;
		}
		if (waitpid(pid, &status, WNOHANG) == pid) {
			printf("the program ended (status %d) %s\n", status,
			       frame_at < 0 ? "before a frame with text" : "before it went quiet");
			return 1;
		}
		if (now - sampled_at >= interval) {
			double cpu = cpu_of(pid);
			if (cpu >= 0) {
				if (cpu - sampled_cpu >= busy * (now - sampled_at))
					last_busy = now;
				if (verbose)
					fprintf(stderr, "  %.3f s cpu %.2f s\n", now - t0, cpu);
				sampled_cpu = cpu;
				sampled_at = now;
			}
			if (frame_at >= 0 && now - last_busy >= quiet_needed) {
				printf("mapped %.3f s  first-frame %.3f s  window %dx%d  dark %.1f%%  rss %.1f MB  quiet %.3f s  "
				       "peak %.1f MB  cpu %.2f s\n",
				       mapped_at - t0, frame_at - t0, width, height, share * 100, rss, last_busy - t0,
				       status_mb(pid, "VmHWM"), cpu);
				stop(pid);
				return 0;
			}
		}
		while (XPending(d)) {
			XEvent e;
			XNextEvent(d, &e);
			if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect && target == None) {
				target = e.xmap.window;
				if (mapped_at < 0)
					mapped_at = now_s();
				if (verbose)
					fprintf(stderr, "  %.3f s window 0x%lx mapped\n", now_s() - t0, target);
			}
			else if ((e.type == UnmapNotify && e.xunmap.window == target) ||
			         (e.type == DestroyNotify && e.xdestroywindow.window == target)) {
				if (verbose)
					fprintf(stderr, "  %.3f s window 0x%lx gone\n", now_s() - t0, target);
				target = None;
			}
			else if (e.type == dmg_base + XDamageNotify) {
				double at = now_s();
				XDamageSubtract(d, damage, None, None);
				if (target == None || frame_at >= 0)
					continue;
				int w = 0, h = 0;
				double s = dark_share(d, target, level, &w, &h);
				if (verbose)
					fprintf(stderr, "  %.3f s damage, window %dx%d dark %.2f%%\n", at - t0, w, h, s * 100);
				if (s >= dark_needed) {
					frame_at = at;
					share = s;
					width = w;
					height = h;
					rss = status_mb(pid, "VmRSS");
					last_busy = now_s();
				}
			}
		}
		fd_set s;
		FD_ZERO(&s);
		FD_SET(fd, &s);
		struct timeval tv = {0, 20000};
		select(fd + 1, &s, 0, 0, &tv);
	}
}
