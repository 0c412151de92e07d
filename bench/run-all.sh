#!/usr/bin/env bash
# Every benchmark of the project in one go, on the inputs in DIR (made there
# with bench/inputs/make.sh when any is missing): the parsers each in its own
# process and in one (tarnwick_bench), layout, drawing, keys and the window
# headless (tarnwick_layout_bench on big.xhtml), find (tarnwick_find_bench),
# key to pixels in the real window (keyprobe.sh) and opening documents
# (desktop-bench.sh). Builds what it runs first.
#
#   bench/run-all.sh [--runs N] [--no-build] DIR
#
# --runs goes to the real-window benchmarks (default 3). As root, missing
# packages are installed with apt-get. Each part runs even when one before it
# failed; the exit status says whether all succeeded.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(cd "$here/.." && pwd)"
# shellcheck source-path=SCRIPTDIR
. "$here/packages.sh"
runs=3
build=1
dir=""
while (($#)); do
	case "$1" in
	--runs) runs="$2"; shift 2 ;;
	--no-build) build=0; shift ;;
	-h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
	*) dir="$1"; shift ;;
	esac
done
if [[ -z "$dir" ]]; then
	echo "usage: bench/run-all.sh [--runs N] [--no-build] DIR" >&2
	exit 2
fi

inputs=(mime.xml rustbook.xhtml big.xhtml small.xhtml xmark.xml)
for name in "${inputs[@]}"; do
	if [[ ! -s "$dir/$name" ]]; then
		bench_need "the inputs" shared-mime-info rust-doc libxml2-utils python3 || exit 2
		echo "== making the inputs in $dir"
		"$here/inputs/make.sh" "$dir"
		break
	fi
done
dir="$(cd "$dir" && pwd)"

if ((build)); then
	echo "== building"
	"$top/scripts/build.sh" release tarnwick tarnwick_bench tarnwick_layout_bench tarnwick_find_bench
fi
bin="$top/build/release/bench"

failed=()
part() {
	local name="$1"
	shift
	echo
	echo "== $name ($(date -u '+%Y-%m-%d %H:%M:%S UTC'), $(uptime | sed 's/.*load average/load average/'))"
	if ! "$@"; then
		echo "== $name failed"
		failed+=("$name")
	fi
}

part "parsing" "$bin/tarnwick_bench" --parsers ours,libxml2,pugixml \
	"$dir/mime.xml" "$dir/rustbook.xhtml" "$dir/big.xhtml" "$dir/xmark.xml"
part "layout, drawing, keys and the window, headless" "$bin/tarnwick_layout_bench" "$dir/big.xhtml"
part "find" "$bin/tarnwick_find_bench"
if bench_need "key to pixels" xvfb xdotool gcc libc6-dev pkg-config libx11-dev libxtst-dev libxdamage-dev \
	libxfixes-dev libgtk-3-dev; then
	bench_need "the gedit peer" gedit || true
	part "key to pixels in the real window" "$here/keyprobe.sh" --runs "$runs" "$dir"
else
	failed+=("key to pixels in the real window")
fi
part "opening documents" "$here/desktop-bench.sh" --runs "$runs" "$dir"

echo
if ((${#failed[@]})); then
	printf 'failed: %s\n' "${failed[@]}"
	exit 1
fi
echo "every benchmark ran"
