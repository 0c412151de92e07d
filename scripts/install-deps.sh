#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building and running need, when
# any is missing; with --tests also what the tests need (the sanitizer and
# fuzz compilers, an X server, mail and news servers to talk to, PDF readers). Uses
# apt-get as root, or through sudo.
set -euo pipefail

packages=(
	build-essential cmake ninja-build pkg-config ccache
	libgtest-dev libgmock-dev libbenchmark-dev
	libxml2-dev libexpat1-dev libpugixml-dev
	libgtk-3-dev libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core
	libgmime-3.0-dev
	libenchant-2-dev hunspell-en-us
	desktop-file-utils shared-mime-info
)
if [ "${1:-}" = --tests ]; then
	packages+=(
		clang libclang-rt-dev clang-format-14
		xvfb xdotool xclip x11-apps x11-utils attr
		msmtp python3-aiosmtpd inn2-inews inn2
		# Printed PDFs are read back with pdftotext and pdfinfo, from a
		# Debian HTML manual converted with xmllint.
		poppler-utils libxml2-utils
		# The e-mail test messages of the python standard library (one is this release's).
		libpython3.11-testsuite libpython3.12-testsuite libpython3.13-testsuite
	)
	# INN needs a mail transport: msmtp's sendmail when the machine has
	# none, never in place of one it has.
	if [ ! -e /usr/sbin/sendmail ]; then
		packages+=(msmtp-mta)
	fi
fi

# Packages this release's archive lacks, remembered so as not to ask again.
top="$(cd "$(dirname "$0")/.." && pwd)"
skipped_list="$top/build/.packages-not-in-archive"
missing=()
for package in "${packages[@]}"; do
	if [ -f "$skipped_list" ] && grep -qx "$package" "$skipped_list"; then
		continue
	fi
	if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
		missing+=("$package")
	fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
	if command -v sudo >/dev/null 2>&1; then
		sudo="sudo"
	else
		echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
		exit 1
	fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# Releases differ a little in how they split packages (the clang runtimes
# come with clang itself on some): install what this release has.
available=()
for package in "${missing[@]}"; do
	if apt-cache show "$package" >/dev/null 2>&1; then
		available+=("$package")
	else
		echo "Not in this release's archive, skipped: $package" >&2
		mkdir -p "$(dirname "$skipped_list")"
		echo "$package" >> "$skipped_list"
	fi
done
[ ${#available[@]} -eq 0 ] && exit 0
if ! $sudo apt-get install -y -qq --no-install-recommends "${available[@]}"; then
	# INN's setup stops when the machine's name has no domain; the tests run
	# their own news server, so any domain will do for the system's.
	if [ -f /etc/news/inn.conf ] && ! grep -q '^domain:' /etc/news/inn.conf; then
		echo "domain: localdomain" | $sudo tee -a /etc/news/inn.conf >/dev/null
	fi
	$sudo dpkg --configure -a
fi
