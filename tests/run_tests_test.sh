#!/usr/bin/env bash
# tests/run_tests.sh, which `make test` runs, on a small CTest project of its own: a skipped
# GoogleTest test and a test that exits 77 are named with their reasons, a failing test's long
# output is shown in full, a file left in the temporary folder fails the run, and the output
# ends with CTest's summary.
set -u
cmake=$1
here=$(cd "$(dirname "$0")" && pwd)
project=$(mktemp -d "${TMPDIR:-/tmp}/league-run-tests.XXXXXX")
trap 'rm -rf "$project"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- output ---"
  cat "$project/out"
  exit 1
}

cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(runtests NONE)
enable_testing()
add_test(NAME gtest_skip COMMAND sh -c "printf '[ RUN      ] S.T\n/x/y.cpp:12: Skipped\nno chromium <here> & there\n\n[  SKIPPED ] S.T (0 ms)\n'")
set_tests_properties(gtest_skip PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME script_skip COMMAND sh -c "echo 'SKIPPED: mandoc is not installed'; exit 77")
set_tests_properties(script_skip PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME passes COMMAND sh -c "echo fine")
add_test(NAME fails_long COMMAND sh -c "seq 1 200000; echo last-line-of-the-failure; exit 1")
CMAKE
"$cmake" -S "$project" -B "$project/build" >/dev/null || fail "the project does not configure"

bash "$here/run_tests.sh" "$project/build" 2 >"$project/out" 2>&1
[ $? != 0 ] || fail "a failing test did not fail the run"
grep -q '^  gtest_skip$' "$project/out" && grep -q '^      no chromium <here> & there$' "$project/out" ||
  fail "the GoogleTest skip's reason is not shown"
grep -q '^      SKIPPED: mandoc is not installed$' "$project/out" ||
  fail "the skipped script's reason is not shown"
grep -q '^199999$' "$project/out" && grep -q '^last-line-of-the-failure$' "$project/out" ||
  fail "the failing test's output is cut short"
tail -n 12 "$project/out" | grep -q '% tests passed, 1 tests failed out of 4' ||
  fail "the run does not end with CTest's summary"
[ "$(tail -n 1 "$project/out")" = "Errors while running CTest" ] ||
  fail "the run does not end with CTest's summary"

# A test that leaves a file in its temporary folder fails an otherwise good run.
sed -i '/fails_long/d' "$project/CMakeLists.txt"
echo 'add_test(NAME litters COMMAND sh -c "mkdir $TMPDIR/left-behind")' >>"$project/CMakeLists.txt"
"$cmake" -S "$project" -B "$project/build" >/dev/null || fail "the project does not configure"
bash "$here/run_tests.sh" "$project/build" 2 >"$project/out" 2>&1
[ $? != 0 ] || fail "a test that left a folder behind did not fail the run"
grep -q '^  ./left-behind$' "$project/out" || fail "what was left behind is not named"
tail -n 8 "$project/out" | grep -q '100% tests passed' || fail "the run does not end with the summary"
echo PASS
