#!/usr/bin/env bash
# Installs what is missing, builds the program and the data it reads (the
# tests are built by ./run-tests.sh), and starts Tarnwick with the given
# arguments. What the installing and building say goes to standard error:
# the command-line modes print their results on standard output.
set -euo pipefail
top="$(cd "$(dirname "$0")" && pwd)"
build="$top/build/release"
"$top/scripts/install-deps.sh" >&2
if [ ! -f "$build/build.ninja" ]; then
	echo "Configuring and building Tarnwick in build/release; this takes a while the first time." >&2
fi
# Ninja's lines show the progress; a build with nothing to do says nothing.
"$top/scripts/build.sh" release tarnwick_editor 2>&1 |
	{ grep --line-buffered -v -e '^ninja: no work to do\.$' -e '^\[0/[0-9]*\] Re-checking globbed directories\.\.\.$' || true; } >&2
exec "$build/app/tarnwick" "$@"
