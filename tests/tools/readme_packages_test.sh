#!/usr/bin/env bash
# The README's install commands are the ones tools/packages makes: every `apt-get install` and
# `npm install` line of the README, less its comment, against tools/install_packages.sh --print
# of every group, in the same order.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
expected=$(bash "$root/tools/install_packages.sh" --print program test fuzz) ||
  { echo "FAIL: tools/install_packages.sh --print failed"; exit 1; }
actual=$(sed -n -e 's/ *#.*$//' -e '/^\(apt-get\|npm\) install /p' "$root/README.md")
if [ "$expected" != "$actual" ]; then
  echo "FAIL: the README's install lines differ from tools/packages; the README should have:"
  printf '%s\n' "$expected"
  echo "but has:"
  printf '%s\n' "$actual"
  exit 1
fi
echo PASS
