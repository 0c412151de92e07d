#!/usr/bin/env bash
# Key to pixels in the real window: starts a private Xvfb, opens each input in
# Tarnwick at 1280x1024, types with keyprobe (an XTest key, then the X DAMAGE
# report of the screen) and measures a bare GTK window (gtkfloor) and gedit,
# when installed, the same way. Prints p50/p99 of each beside ours, with the
# ratio.
#
#   bench/keyprobe.sh [--keys N] [--runs N] [--tarnwick PROGRAM] INPUTS...
#
# Each program is left to finish opening the document (until it stops using
# the processor) before the first key.
#
# INPUTS are files (e.g. big.xhtml and small.xhtml, made by
# bench/inputs/make.sh) or folders holding big.xhtml and small.xhtml. Needs
# Xvfb, xdotool, a C compiler and the X11, XTest, XDamage, XFixes and GTK 3
# development files. HOME and the XDG folders point into a temporary folder.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
keys=200
runs=3
tarnwick="$here/../build/release/app/tarnwick"
width=1280
height=1024
inputs=()
while (($#)); do
	case "$1" in
	--keys) keys="$2"; shift 2 ;;
	--runs) runs="$2"; shift 2 ;;
	--tarnwick) tarnwick="$2"; shift 2 ;;
	-h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
	*) inputs+=("$1"); shift ;;
	esac
done
files=()
for input in "${inputs[@]}"; do
	if [[ -d "$input" ]]; then
		files+=("$input/big.xhtml" "$input/small.xhtml")
	else
		files+=("$input")
	fi
done
if ((${#files[@]} == 0)); then
	echo "usage: bench/keyprobe.sh [--keys N] [--runs N] [--tarnwick PROGRAM] INPUTS..." >&2
	exit 2
fi
for file in "${files[@]}"; do
	[[ -r "$file" ]] || { echo "keyprobe.sh: cannot read $file" >&2; exit 2; }
done
for tool in Xvfb xdotool cc; do
	command -v "$tool" >/dev/null || { echo "keyprobe.sh: $tool is not installed" >&2; exit 2; }
done
[[ -x "$tarnwick" ]] || { echo "keyprobe.sh: no program at $tarnwick (scripts/build.sh release)" >&2; exit 2; }

tmp="$(mktemp -d)"
started=()
cleanup() {
	for pid in "${started[@]}"; do
		kill "$pid" 2>/dev/null || true
	done
	for pid in "${started[@]}"; do
		wait "$pid" 2>/dev/null || true
	done
	rm -rf "$tmp"
}
trap cleanup EXIT

cc -O2 "$here/keyprobe.c" -lX11 -lXtst -lXdamage -lXfixes -o "$tmp/keyprobe"
# shellcheck disable=SC2046
cc -O2 "$here/gtkfloor.c" $(pkg-config --cflags --libs gtk+-3.0) -o "$tmp/gtkfloor"

# The settings, recovery copies and desktop files of the runs stay in here.
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_STATE_HOME="$HOME/.local/state" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A screen larger than the window, so that nothing fits it down.
Xvfb -displayfd 3 -screen 0 1600x1280x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 3>"$tmp/display" &
started+=($!)
for _ in $(seq 100); do
	[[ -s "$tmp/display" ]] && break
	sleep 0.1
done
[[ -s "$tmp/display" ]] || { echo "keyprobe.sh: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"

# The window of a process, once it is shown: sized, placed and focused.
window_of() {
	local pid="$1" wid=""
	for _ in $(seq 300); do
		wid="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | tail -n1 || true)"
		[[ -n "$wid" ]] && break
		kill -0 "$pid" 2>/dev/null || return 1
		sleep 0.1
	done
	[[ -n "$wid" ]] || return 1
	xdotool windowmove "$wid" 0 0 windowsize "$wid" "$width" "$height" windowfocus --sync "$wid"
	echo "$wid"
}

# "p50 p99" of one keyprobe run on the focused window.
probe() {
	local line
	line="$("$tmp/keyprobe" "$keys")"
	echo "$line" >>"$tmp/probes.log"
	awk '{ for (i = 1; i < NF; i++) { if ($i == "p50") p50 = $(i + 1); if ($i == "p99") p99 = $(i + 1) } }
	     END { if (p50 == "") exit 1; print p50, p99 }' <<<"$line"
}

# A process's processor time so far, in clock ticks (all its threads).
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null; }

# Waits until PID has used less than 30% of a processor in each 100 ms for a
# second, at most a minute: the document loaded and laid out (gedit goes on
# highlighting big.xhtml for seconds after its first frame, and keys typed
# meanwhile wait for that work). Prints how long it waited, the quiet second
# included.
wait_quiet() {
	local pid="$1" hz ticks last quiet=0 waited=0
	hz="$(getconf CLK_TCK)"
	last="$(cpu_ticks "$pid")" || return 0
	while ((quiet < 10 && waited < 600)); do
		sleep 0.1
		waited=$((waited + 1))
		ticks="$(cpu_ticks "$pid")" || break
		if (((ticks - last) * 1000 < 30 * hz)); then
			quiet=$((quiet + 1))
		else
			quiet=0
		fi
		last="$ticks"
	done
	echo "$((waited / 10)).$((waited % 10))"
}

stop() {
	local pid="$1"
	kill "$pid" 2>/dev/null || true
	for _ in $(seq 50); do
		kill -0 "$pid" 2>/dev/null || break
		sleep 0.1
	done
	kill -9 "$pid" 2>/dev/null || true
	wait "$pid" 2>/dev/null || true
}

# p50 p99 of a program: started, measured, stopped. For Tarnwick a click puts
# the caret into the text first; the pointer then stays still.
measure() {
	local kind="$1" file="$2" pid wid result
	case "$kind" in
	tarnwick) "$tarnwick" "$file" >"$tmp/$kind.log" 2>&1 & ;;
	gtkfloor) "$tmp/gtkfloor" >"$tmp/$kind.log" 2>&1 & ;;
	gedit) gedit --standalone "$file" >"$tmp/$kind.log" 2>&1 & ;;
	esac
	pid=$!
	started+=("$pid")
	if ! wid="$(window_of "$pid")"; then
		echo "keyprobe.sh: no window from $kind" >&2
		cat "$tmp/$kind.log" >&2
		stop "$pid"
		return 1
	fi
	echo "  ($kind: quiet for a second $(wait_quiet "$pid") s after its window showed)" >&2
	if [[ "$kind" != gtkfloor ]]; then
		# Into the first lines of the text, left of the middle.
		xdotool mousemove --window "$wid" 200 140 click 1
		sleep 0.5
	fi
	result="$(probe)" || result="- -"
	stop "$pid"
	echo "$result"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0 && a != "-") printf "%.1fx", a / b; else print "-" }'; }

peers=(gtkfloor)
command -v gedit >/dev/null && peers+=(gedit)
echo "key to pixels at ${width}x${height}, $keys keys a run ('a' and Backspace in turn), median of $runs runs"
echo "load: $(uptime | sed 's/.*load average/load average/')"
for file in "${files[@]}"; do
	name="$(basename "$file")"
	declare -A p50s=() p99s=()
	for kind in tarnwick "${peers[@]}"; do
		: >"$tmp/p50" && : >"$tmp/p99"
		for run in $(seq "$runs"); do
			read -r p50 p99 <<<"$(measure "$kind" "$file")"
			echo "  $name  $kind  run $run: p50 $p50 ms  p99 $p99 ms"
			[[ "$p50" != - ]] && echo "$p50" >>"$tmp/p50" && echo "$p99" >>"$tmp/p99"
		done
		p50s[$kind]="$(median <"$tmp/p50")"
		p99s[$kind]="$(median <"$tmp/p99")"
	done
	printf '%-12s tarnwick p50 %s ms, p99 %s ms\n' "$name" "${p50s[tarnwick]}" "${p99s[tarnwick]}"
	for kind in "${peers[@]}"; do
		printf '%-12s %-8s p50 %s ms, p99 %s ms   ours/%s: p50 %s, p99 %s\n' "" "$kind" "${p50s[$kind]}" \
			"${p99s[$kind]}" "$kind" "$(ratio "${p50s[tarnwick]}" "${p50s[$kind]}")" \
			"$(ratio "${p99s[tarnwick]}" "${p99s[$kind]}")"
	done
	unset p50s p99s
done
echo "target: p50 <= 3 ms, p99 <= 6 ms"
