#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format, and says which do
# not. The style is pinned to clang-format 14 (other releases lay some
# constructs out differently); without it the check is skipped, not failed.
# With --fix, formats the files in place instead.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

formatter=""
for candidate in clang-format-14 clang-format; do
	if command -v "$candidate" >/dev/null 2>&1 &&
		"$candidate" --version | grep -Eq 'version 14\.'; then
		formatter="$candidate"
		break
	fi
done
if [ -z "$formatter" ]; then
	echo "format check skipped: clang-format 14 is not installed" >&2
	exit 0
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = --fix ]; then
	"$formatter" -i "${files[@]}"
	exit 0
fi
# One run over every file; it names each file that differs.
mapfile -t unformatted < <("$formatter" --dry-run "${files[@]}" 2>&1 |
	sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -ne 0 ]; then
	echo "These files do not follow .clang-format (scripts/check-format.sh --fix formats them):" >&2
	printf '  %s\n' "${unformatted[@]}" >&2
	exit 1
fi
echo "every source follows .clang-format"
