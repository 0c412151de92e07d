#!/usr/bin/env bash
# Writes the expected files anew from what the code does now, for a layout
# change that is meant: builds for release, runs the tests with
# TARNWICK_REBASELINE=1 (each expected-file check writes the text it got
# instead of comparing, each replay case copies what its run printed and
# left over its expected/), then lists the files that changed. Read their
# diff before committing it: it is the change in behaviour.
#   scripts/rebaseline.sh [CTEST_ARGUMENTS...]   e.g. -R ListLayout
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
if [ "$jobs" -gt 8 ]; then
	jobs=8
fi

"$top/scripts/build.sh" release
status=0
(cd "$top/build/release" && TARNWICK_REBASELINE=1 ctest -j "$jobs" --output-on-failure "$@") || status=$?

if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
	echo "== expected files changed (git diff -- tests shows how):"
	git -C "$top" status --short -- tests | grep -E 'expected/' || echo "(none)"
fi
if [ "$status" -ne 0 ]; then
	echo "Some tests still fail: what they check is not an expected file, or the run made no file to write." >&2
fi
exit "$status"
