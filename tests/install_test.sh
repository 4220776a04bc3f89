#!/usr/bin/env bash
# `make install` into a fresh prefix: the program in bin/, its manual page in share/man/man1/,
# and the installed program answers --version.
set -u
cmake=$1
build=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/league-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install failed"; exit 1; }
[ -x "$prefix/bin/league" ] || { echo "FAIL: no $prefix/bin/league"; exit 1; }
[ -f "$prefix/share/man/man1/league.1" ] || { echo "FAIL: no manual page in share/man/man1"; exit 1; }
cmp -s "$prefix/share/man/man1/league.1" "$(dirname "$0")/../doc/league.1" ||
  { echo "FAIL: the installed manual page differs from doc/league.1"; exit 1; }
[ "$("$prefix/bin/league" --version </dev/null)" = "league 2.01" ] ||
  { echo "FAIL: the installed program does not answer --version"; exit 1; }
echo PASS
