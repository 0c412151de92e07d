#!/usr/bin/env bash
# Opening documents, ours beside the peers, in one run on a private Xvfb:
# start to first frame in the real window (big.xhtml and small.xhtml; gedit
# and a bare GTK window that shows the file's first lines), the headless open
# and render of big.xhtml (a headless browser's screenshot), and a document of
# about 100 MB made from big.xhtml. Prints each run and the medians, with the
# ratio ours/peer and the targets.
#
#   bench/desktop-bench.sh [--runs N] [--tarnwick PROGRAM] [--huge-mb N] [--no-huge] DIR
#
# DIR holds big.xhtml and small.xhtml (made by bench/inputs/make.sh DIR). As
# root, missing tools and peers are installed with apt-get; else what is
# missing is named and that part skipped. HOME and the XDG folders point into
# a temporary folder, which also holds the large document.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/packages.sh"
runs=3
huge_mb=100
huge=1
tarnwick="$here/../build/release/app/tarnwick"
dir=""
while (($#)); do
	case "$1" in
	--runs) runs="$2"; shift 2 ;;
	--tarnwick) tarnwick="$2"; shift 2 ;;
	--huge-mb) huge_mb="$2"; shift 2 ;;
	--no-huge) huge=0; shift ;;
	-h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
	*) dir="$1"; shift ;;
	esac
done
if [[ -z "$dir" ]]; then
	echo "usage: bench/desktop-bench.sh [--runs N] [--tarnwick PROGRAM] [--huge-mb N] [--no-huge] DIR" >&2
	exit 2
fi
for name in big.xhtml small.xhtml; do
	[[ -r "$dir/$name" ]] || { echo "desktop-bench.sh: cannot read $dir/$name (bench/inputs/make.sh $dir)" >&2; exit 2; }
done
[[ -x "$tarnwick" ]] || { echo "desktop-bench.sh: no program at $tarnwick (scripts/build.sh release)" >&2; exit 2; }
dir="$(cd "$dir" && pwd)"

bench_need "the probes" xvfb gcc libc6-dev pkg-config libx11-dev libxdamage-dev libxfixes-dev libgtk-3-dev \
	python3 || exit 2
peers=(gtkfloor)
bench_need "the gedit peer" gedit && peers+=(gedit)
browser=""
bench_need "the headless browser peer" chromium && browser=chromium

tmp="$(mktemp -d)"
xvfb=""
cleanup() {
	if [[ -n "$xvfb" ]]; then
		kill "$xvfb" 2>/dev/null || true
		wait "$xvfb" 2>/dev/null || true
	fi
	rm -rf "$tmp"
}
trap cleanup EXIT

cc -O2 "$here/firstframe.c" -lX11 -lXdamage -lXfixes -o "$tmp/firstframe"
# shellcheck disable=SC2046
cc -O2 "$here/gtkfloor.c" $(pkg-config --cflags --libs gtk+-3.0) -o "$tmp/gtkfloor"

# The settings, recovery copies, caches and desktop files of the runs stay in
# here; without the user's session bus no program hands the file to one of
# the user's.
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_STATE_HOME="$HOME/.local/state" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
export GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Every window opens at 1280x1024, as the key probe measures them: gedit's
# saved size (without its frame and header bar), and Tarnwick's default
# frame, saved from its window menu in a headless run (a frame's right and
# bottom edges are inclusive). gtkfloor's window has that size.
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf '[org/gnome/gedit/state/window]\nsize=(1270, 968)\n' >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
printf '%s\n' "move-window 0 0" "resize-window 1279 1023" "click 1263 36" 'click-text "Save window position"' \
	>"$tmp/frame.script"
if ! "$tarnwick" --headless --replay "$tmp/frame.script" "$dir/small.xhtml" >"$tmp/frame.log" 2>&1; then
	echo "desktop-bench.sh: could not save Tarnwick's window frame; it opens at its own size:" >&2
	cat "$tmp/frame.log" >&2
fi

# No window manager; a white root, so that what a window has not drawn yet
# does not count as text.
Xvfb -displayfd 3 -screen 0 1600x1280x24 -wr -nolisten tcp >"$tmp/xvfb.log" 2>&1 3>"$tmp/display" &
xvfb=$!
for _ in $(seq 100); do
	[[ -s "$tmp/display" ]] && break
	sleep 0.1
done
[[ -s "$tmp/display" ]] || { echo "desktop-bench.sh: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY

median() { sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0 && a != "-") printf "%.2fx", a / b; else print "-" }'; }
# The value after KEY in a probe's line ("first-frame 0.207 s ..." gives 0.207).
field() { awk -v key="$1" '{ for (i = 1; i < NF; i++) if ($i == key) { print $(i + 1); exit } }'; }
load() { uptime | sed 's/.*load average/load average/'; }

# The command line that opens FILE in KIND.
command_of() {
	case "$1" in
	tarnwick) echo "$tarnwick" "$2" ;;
	gtkfloor) echo "$tmp/gtkfloor" "$2" ;;
	gedit) echo gedit --standalone "$2" ;;
	esac
}

# One start of KIND on FILE under firstframe; its line, or nothing.
start_once() {
	local kind="$1" file="$2" timeout="$3" line
	# shellcheck disable=SC2046
	line="$("$tmp/firstframe" --timeout "$timeout" $(command_of "$kind" "$file") 2>>"$tmp/$kind.log")" || true
	echo "$line" >>"$tmp/probes.log"
	if [[ "$line" == mapped* ]]; then
		echo "$line"
	fi
}

# Start to first frame: FILE in each program, one untimed start first (so that
# every timed one finds the files in the page cache), then the runs.
declare -A first quiet rss peak size
first_frames() {
	local file="$1" name kind run line label
	name="$(basename "$file")"
	first=() quiet=() rss=() peak=() size=()
	for kind in tarnwick "${peers[@]}"; do
		start_once "$kind" "$file" 120 >/dev/null
		: >"$tmp/first" && : >"$tmp/quiet" && : >"$tmp/rss" && : >"$tmp/peak"
		for run in $(seq "$runs"); do
			line="$(start_once "$kind" "$file" 120)"
			if [[ -z "$line" ]]; then
				echo "  $name  $kind  run $run: no frame with text (see $kind's output above)"
				continue
			fi
			echo "  $name  $kind  run $run: $line"
			field first-frame <<<"$line" >>"$tmp/first"
			field quiet <<<"$line" | tr -d '>' >>"$tmp/quiet"
			field rss <<<"$line" >>"$tmp/rss"
			field peak <<<"$line" >>"$tmp/peak"
			size[$kind]="$(field window <<<"$line")"
		done
		first[$kind]="$(median <"$tmp/first")"
		quiet[$kind]="$(median <"$tmp/quiet")"
		rss[$kind]="$(median <"$tmp/rss")"
		peak[$kind]="$(median <"$tmp/peak")"
	done
	label="$name"
	for kind in tarnwick "${peers[@]}"; do
		printf '%-12s %-8s first frame %6s s  rss %6s MB   quiet %6s s  peak %6s MB   window %s\n' \
			"$label" "$kind" "${first[$kind]}" "${rss[$kind]}" \
			"${quiet[$kind]:--}" "${peak[$kind]:--}" "${size[$kind]:--}"
		label=""
	done
	for kind in "${peers[@]}"; do
		printf '%-12s ours/%-8s first frame %s, quiet %s, peak %s\n' "" "$kind" \
			"$(ratio "${first[tarnwick]}" "${first[$kind]}")" "$(ratio "${quiet[tarnwick]}" "${quiet[$kind]}")" \
			"$(ratio "${peak[tarnwick]}" "${peak[$kind]}")"
	done
}

# One headless render of FILE by KIND under treemem: "wall largest tree".
render_once() {
	local kind="$1" file="$2" line
	case "$kind" in
	tarnwick)
		line="$("$here/treemem.py" "$tarnwick" --render "$file" --out "$tmp/render.png" --width 1280 --height 1024 \
			2>>"$tmp/render.log")" || true ;;
	chromium)
		line="$("$here/treemem.py" chromium --headless --no-sandbox --disable-gpu --screenshot="$tmp/render.png" \
			--window-size=1280,1024 "file://$file" 2>>"$tmp/render.log")" || true ;;
	esac
	echo "$line" >>"$tmp/probes.log"
	if [[ "$line" == wall* && -s "$tmp/render.png" ]]; then
		echo "$line"
	fi
	rm -f "$tmp/render.png"
}

headless() {
	local file="$1" kind run line kinds=(tarnwick)
	declare -A wall largest tree
	[[ -n "$browser" ]] && kinds+=("$browser")
	for kind in "${kinds[@]}"; do
		render_once "$kind" "$file" >/dev/null
		: >"$tmp/wall" && : >"$tmp/largest" && : >"$tmp/tree"
		for run in $(seq "$runs"); do
			line="$(render_once "$kind" "$file")"
			if [[ -z "$line" ]]; then
				echo "  $kind run $run: no picture written"
				tail -n 5 "$tmp/render.log"
				continue
			fi
			echo "  $kind run $run: $line"
			field wall <<<"$line" >>"$tmp/wall"
			field largest <<<"$line" >>"$tmp/largest"
			field tree <<<"$line" >>"$tmp/tree"
		done
		wall[$kind]="$(median <"$tmp/wall")"
		largest[$kind]="$(median <"$tmp/largest")"
		tree[$kind]="$(median <"$tmp/tree")"
	done
	for kind in "${kinds[@]}"; do
		printf '%-9s wall %6s s  largest process %6s MB  whole tree %6s MB\n' "$kind" "${wall[$kind]}" \
			"${largest[$kind]}" "${tree[$kind]}"
	done
	if [[ -n "$browser" ]]; then
		printf 'ours/%-8s wall %s, largest process %s, whole tree %s\n' "$browser" \
			"$(ratio "${wall[tarnwick]}" "${wall[$browser]}")" \
			"$(ratio "${largest[tarnwick]}" "${largest[$browser]}")" \
			"$(ratio "${tree[tarnwick]}" "${tree[$browser]}")"
	fi
}

# A document of about MB megabytes: big.xhtml's body repeated.
make_huge() {
	python3 - "$dir/big.xhtml" "$1" "$2" <<'EOF'
import math, sys
source, out, mb = sys.argv[1], sys.argv[2], float(sys.argv[3])
text = open(source, "rb").read()
body = text.index(b">", text.index(b"<body")) + 1
end = text.rindex(b"</body>")
head, inside, tail = text[:body], text[body:end], text[end:]
times = max(1, math.ceil((mb * 1e6 - len(head) - len(tail)) / len(inside)))
with open(out, "wb") as f:
    f.write(head)
    for _ in range(times):
        f.write(inside)
    f.write(tail)
EOF
}

echo "opening documents, median of $runs runs; MB are 10^6 bytes"
echo "load before: $(load)"
echo
echo "start to first frame in the real window (Xvfb, no window manager):"
echo "from the fork until the X server reports the drawing after which the window shows text"
echo "(at least 0.3% of its pixels dark); quiet: until the program stopped using the processor"
echo "(the rest of the document laid out or loaded); rss then, peak by then"
for name in big.xhtml small.xhtml; do
	first_frames "$dir/$name"
done
echo "target: first frame <= 0.3 s"

echo
echo "headless open and render of big.xhtml at 1280x1024 (the program's whole run, until the PNG is written):"
echo "largest process: its peak resident memory; whole tree: the peak of the sum of the proportional"
echo "set sizes of all its processes"
[[ -n "$browser" ]] || echo "(no headless browser to compare with)"
headless "$dir/big.xhtml"
echo "target: <= 0.3 s, <= 120 MB"

if ((huge)); then
	echo
	make_huge "$tmp/huge.xhtml" "$huge_mb"
	bytes="$(stat -c %s "$tmp/huge.xhtml")"
	echo "a document of $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB (big.xhtml's body repeated), in the real window:"
	: >"$tmp/mapped" && : >"$tmp/first" && : >"$tmp/rss" && : >"$tmp/quiet" && : >"$tmp/peak"
	for run in $(seq "$runs"); do
		line="$(start_once tarnwick "$tmp/huge.xhtml" 600)"
		if [[ -z "$line" ]]; then
			echo "  run $run: no frame with text within 600 s"
			tail -n 5 "$tmp/tarnwick.log"
			continue
		fi
		echo "  run $run: $line"
		field mapped <<<"$line" >>"$tmp/mapped"
		field first-frame <<<"$line" >>"$tmp/first"
		field rss <<<"$line" >>"$tmp/rss"
		field quiet <<<"$line" | tr -d '>' >>"$tmp/quiet"
		field peak <<<"$line" >>"$tmp/peak"
	done
	printf 'tarnwick  window mapped %s s, first frame %s s, rss %s MB; quiet %s s, peak %s MB\n' \
		"$(median <"$tmp/mapped")" "$(median <"$tmp/first")" "$(median <"$tmp/rss")" "$(median <"$tmp/quiet")" \
		"$(median <"$tmp/peak")"
	echo "target: a window within 1.5 s, <= 1500 MB"
	rm -f "$tmp/huge.xhtml"
fi
echo
echo "load after: $(load)"
