#!/usr/bin/env bash
# What `make test` runs once everything is built: every test through CTest, then the reason of
# every skipped test, then anything the tests left behind, and CTest's summary last.
#
#   tests/run_tests.sh BUILD_DIR [JOBS]
#
# The tests get a temporary folder of their own as TMPDIR; whatever is still in it at the end
# (a file, a folder, a tmux socket) fails the run and is named. A failing test's output is shown
# in full, however long.
set -u
build=$(cd "$1" && pwd)
jobs=${2:-2}
# Beside where the tests would otherwise work, and open to all like /tmp: tests that drop root
# work there as another user.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/league-tests.XXXXXX")
chmod 1777 "$scratch"
trap 'rm -rf "$scratch"' EXIT
log="$build/Testing/ctest-output.log"
junit="$build/Testing/ctest-junit.xml"
mkdir -p "$build/Testing"
rm -f "$junit"

export TMPDIR="$scratch"
export CTEST_OUTPUT_ON_FAILURE=1
cd "$build" || exit 1
ctest --output-on-failure --test-output-size-failed 0 --output-junit "$junit" -j"$jobs" 2>&1 |
  tee "$log"
status=${PIPESTATUS[0]}

# The skipped tests with what they said: for a GoogleTest test the message of GTEST_SKIP, for
# any other the lines it printed.
if [ -f "$junit" ] && grep -q '<skipped' "$junit"; then
  echo
  echo "Skipped tests and why:"
  awk '
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
      gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s); return s
    }
    function report(   i, why, inSkip) {
      why = ""
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /: Skipped$/) { inSkip = 1; continue }
        if (inSkip && lines[i] ~ /^\[  SKIPPED \]/) break
        if (inSkip && lines[i] != "") why = why "      " lines[i] "\n"
      }
      if (why == "")
        for (i = 1; i <= n; i++)
          if (lines[i] != "") why = why "      " lines[i] "\n"
      if (why == "") why = "      (it gave no reason)\n"
      printf "  %s\n%s", name, why
    }
    /<testcase / {
      match($0, /name="[^"]*"/); name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
      skipped = 0; n = 0; collecting = 0
    }
    /<skipped/ { skipped = 1 }
    /<system-out>/ { collecting = 1; sub(/.*<system-out>/, "") }
    collecting {
      done = sub(/<\/system-out>.*/, "")
      if (!(done && $0 == "")) lines[++n] = unescape($0)
      if (done) collecting = 0
      next
    }
    /<\/testcase>/ { if (skipped) report() }
  ' "$junit"
fi

# Whatever the tests left behind in their temporary folder.
leftovers=$(cd "$scratch" && find . -mindepth 1 -maxdepth 2 | sort)
if [ -n "$leftovers" ]; then
  echo
  echo "The tests left these behind in their temporary folder:"
  echo "$leftovers" | sed 's/^/  /'
  servers=$(pgrep -f -- "$scratch" || true)
  [ -z "$servers" ] || echo "  and these processes still use it: $servers"
  status=1
fi
rm -rf "$scratch"

# CTest's summary again, so that the run ends with it.
echo
sed -n '/^[0-9]*% tests passed/,$p' "$log"
exit "$status"
