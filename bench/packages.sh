# shellcheck shell=bash
# Sourced by the benchmark scripts: bench_need WHAT PACKAGE... makes sure the
# Debian packages are installed. As root it installs those missing with
# apt-get (updating the package lists once if the first try fails); else it
# says which are missing and how to install them. Returns 1 while any is
# missing, so that the caller can skip WHAT.
bench_need() {
	local what="$1" package missing=()
	shift
	for package in "$@"; do
		dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
	done
	((${#missing[@]} == 0)) && return 0
	if [[ "$(id -u)" -eq 0 ]] && command -v apt-get >/dev/null; then
		echo "installing for $what: ${missing[*]}" >&2
		export DEBIAN_FRONTEND=noninteractive
		if apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
			{ apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
			return 0
		fi
		echo "could not install ${missing[*]}: $what is skipped" >&2
		return 1
	fi
	echo "missing for $what: ${missing[*]} (as root: apt-get install ${missing[*]}); $what is skipped" >&2
	return 1
}
