#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite as built
# for release, again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the threaded tests under ThreadSanitizer, and a short run of each fuzz
# target; first it checks that the sources follow .clang-format.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"

"$top/scripts/install-deps.sh" --tests

echo "== source format"
"$top/scripts/check-format.sh"

echo "== release build"
"$top/scripts/build.sh" release
(cd "$top/build/release" && ctest --output-on-failure -j "$jobs")

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
"$top/scripts/build.sh" asan
(cd "$top/build/asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS="suppressions=$top/tests/lsan.supp" ctest --output-on-failure -j "$jobs")

echo "== ThreadSanitizer build (tests labelled threads)"
"$top/scripts/build.sh" tsan
(cd "$top/build/tsan" && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	ctest --output-on-failure -j "$jobs" -L threads --no-tests=ignore)

# Each target replays its seeds (every input that once failed is one) and
# then searches a fixed number of inputs from a fixed seed, so that a run
# gives the same verdict each time on the same code; long searches, which
# find new faults, are run by hand (fuzz/README.md).
fuzz_runs="${TARNWICK_FUZZ_RUNS:-100000}"
echo "== fuzz smoke runs (seeds, then ${fuzz_runs} inputs each, the editor ${TARNWICK_FUZZ_EDITOR_RUNS:-400})"
"$top/scripts/build.sh" fuzz
for target in "$top"/build/fuzz/fuzz/fuzz_*; do
	[ -x "$target" ] || continue
	name="$(basename "$target")"
	corpus="$(mktemp -d)"
	cp "$top/fuzz/corpus/${name#fuzz_}/"* "$corpus/" 2>/dev/null || true
	run=(-runs="$fuzz_runs" -seed=1)
	# The editor target runs about ten inputs a second: it gets a number of
	# its own (a minute or less), and inputs long enough for its 64 steps.
	if [ "$name" = fuzz_editor ]; then
		run=(-runs="${TARNWICK_FUZZ_EDITOR_RUNS:-400}" -seed=1 -max_len=256 -len_control=0)
	fi
	echo "-- $name"
	"$target" "${run[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$corpus" \
		2> "$top/build/fuzz/$name.log" || { tail -n 60 "$top/build/fuzz/$name.log"; exit 1; }
	grep -E '^#[0-9]+.*DONE' "$top/build/fuzz/$name.log" | tail -n 1 || true
	rm -rf "$corpus"
done
echo "All test stages passed."
