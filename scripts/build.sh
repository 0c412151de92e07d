#!/usr/bin/env bash
# Configures and builds one flavour of the tree into build/FLAVOUR, all of
# it, or only the TARGETs named after the flavour:
#   scripts/build.sh FLAVOUR [TARGET...]
#   release  optimised, warnings as errors
#   asan     AddressSanitizer + UndefinedBehaviorSanitizer
#   tsan     ThreadSanitizer
#   fuzz     clang with libFuzzer, the fuzz targets only
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"
if [ $# -gt 0 ]; then
	shift
fi
targets=()
for target in "$@"; do
	targets+=(--target "$target")
done
dir="$top/build/$flavour"
jobs="$(nproc)"
# Let ccache share results between clones in different folders (CI builds a
# fresh clone each time).
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=true

case "$flavour" in
	release) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON) ;;
	asan) options=(-DCMAKE_BUILD_TYPE=Debug -DTARNWICK_WERROR=ON "-DTARNWICK_SANITIZE=address,undefined" -DTARNWICK_BENCH=OFF) ;;
	tsan) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON -DTARNWICK_SANITIZE=thread -DTARNWICK_BENCH=OFF) ;;
	fuzz) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
	*) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

if [ ! -f "$dir/build.ninja" ]; then
	cmake -S "$top" -B "$dir" -G Ninja "${options[@]}" >/dev/null
fi
cmake --build "$dir" -j "$jobs" ${targets[@]+"${targets[@]}"}
