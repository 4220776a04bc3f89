#!/usr/bin/env bash
# tools/install_packages.sh's decisions, against a package database, apt-get, sudo and npm that
# are fakes: what it finds missing, and what it runs (or tells the user to run) as root, as a
# user with sudo and as a user without. It runs from a copy of the checkout's tools/ with a list
# of its own, so nothing real is ever installed.
set -u
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/league-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/bin"
# The fake query prints the database the case wrote, as dpkg-query -W -f would.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
cat "$FAKE_DB"
EOF
# apt-get and sudo write down how they were called; apt-get fails when a case says so.
cat >"$work/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "${DEBIAN_FRONTEND:+DEBIAN_FRONTEND=$DEBIAN_FRONTEND }apt-get $*" >>"$FAKE_LOG"
exit "${FAKE_APT_STATUS:-0}"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/usr/bin/env bash
echo "sudo $*" >>"$FAKE_LOG"
EOF
# npm installs each NAME@VERSION asked for under --prefix, as a package.json, unless a case
# wants it to succeed while installing nothing.
cat >"$work/bin/npm" <<'EOF'
#!/usr/bin/env bash
echo "npm $*" >>"$FAKE_LOG"
[ -z "${FAKE_NPM_EMPTY:-}" ] || exit 0
prefix=
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift ;;
    --*) ;;
    *@*) mkdir -p "$prefix/node_modules/${1%@*}"
         printf '{\n  "name": "%s",\n  "version": "%s"\n}\n' "${1%@*}" "${1##*@}" \
           >"$prefix/node_modules/${1%@*}/package.json" ;;
  esac
  shift
done
EOF
chmod +x "$work/bin/"*

everything_installed='ii  fake-compiler 
ii  fake-json-dev 
ii  fake-gtest-dev 
ii  fake-gtest-dev 
ii  fake-node fake-node-dev, fake-npm (= 9.2), fake-node-doc'

# A fresh copy of the checkout for every case: the installer, a list and an empty .deps.
new_checkout() {
  rm -rf "$work/repo"
  mkdir -p "$work/repo/tools"
  cp "$source_root/tools/install_packages.sh" "$work/repo/tools/"
  cat >"$work/repo/tools/packages" <<'EOF'
# group  from  package
program  apt   fake-compiler
program  apt   fake-json-dev   # a comment after a name

test     apt   fake-gtest-dev
test     apt   fake-npm
test     npm   fake-checker@1.2.3
EOF
  printf '%s\n' "$everything_installed" >"$work/db"
  : >"$work/log"
}

# run UID SUDO(yes|no) GROUP...: the installer as that user; its output, status and what it ran.
run() {
  local uid=$1 sudo=$2
  shift 2
  local sudo_path=
  [ "$sudo" = no ] || sudo_path="$work/bin/sudo"
  output=$(cd "$work" && env -u DEBIAN_FRONTEND PATH="$work/bin:$PATH" FAKE_DB="$work/db" \
    FAKE_LOG="$work/log" LEAGUE_SETUP_UID="$uid" LEAGUE_SETUP_SUDO="$sudo_path" \
    LEAGUE_SETUP_DPKG_QUERY="${query:-$work/bin/dpkg-query}" \
    bash "$work/repo/tools/install_packages.sh" "$@" 2>&1)
  status=$?
  ran=$(cat "$work/log")
}

check() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    echo "FAIL: $case: $what"
    echo "  expected: $(printf '%s' "$expected" | sed '2,$s/^/            /')"
    echo "  actual:   $(printf '%s' "$actual" | sed '2,$s/^/            /')"
    failures=$((failures + 1))
  fi
}

expect() {
  check status "$1" "$status"
  check output "$2" "$output"
  check "what it ran" "$3" "$ran"
}

npm_install='npm install --prefix .deps --no-save --ignore-scripts fake-checker@1.2.3'
installed_checker() {
  sed -n 's/.*"version": "\(.*\)".*/\1/p' \
    "$work/repo/.deps/node_modules/fake-checker/package.json" 2>/dev/null
}

case="everything there, npm provided by another package: silent, nothing run, whoever runs it"
for user in "0 no" "1000 yes" "1000 no"; do
  new_checkout
  run $user program
  expect 0 "" ""
  new_checkout
  mkdir -p "$work/repo/.deps/node_modules/fake-checker"
  printf '{\n  "name": "fake-checker",\n  "version": "1.2.3"\n}\n' \
    >"$work/repo/.deps/node_modules/fake-checker/package.json"
  run $user program test
  expect 0 "" ""
done

case="as root, the group's packages missing, removed or never heard of"
new_checkout
printf '%s\n' 'un  fake-compiler ' 'rc  fake-json-dev ' 'ii  fake-node fake-npm' >"$work/db"
run 0 no program
expect 0 "packages: installing fake-compiler fake-json-dev with apt-get" \
  "DEBIAN_FRONTEND=noninteractive apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 fake-compiler fake-json-dev"

case="as root, a package half installed or only unpacked is missing"
new_checkout
printf '%s\n' 'iF  fake-compiler ' 'iU  fake-json-dev ' >"$work/db"
run 0 no program
expect 0 "packages: installing fake-compiler fake-json-dev with apt-get" \
  "DEBIAN_FRONTEND=noninteractive apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 fake-compiler fake-json-dev"

case="a user with sudo: says what it installs, then sudo apt-get, then npm as the user"
new_checkout
printf '%s\n' 'ii  fake-json-dev ' 'ii  fake-gtest-dev ' >"$work/db"
run 1000 yes program test
expect 0 "packages: installing fake-compiler fake-npm with sudo apt-get
packages: installing fake-checker@1.2.3 into .deps/ with npm" \
  "sudo apt-get update -qq
sudo apt-get install -y -o DPkg::Lock::Timeout=300 fake-compiler fake-npm
$npm_install"
check "the npm package in the checkout's .deps" 1.2.3 "$(installed_checker)"

case="a user without sudo: one line naming the command, status 1, nothing run"
new_checkout
printf '%s\n' 'ii  fake-json-dev ' >"$work/db"
run 1000 no program test
expect 1 "packages: missing fake-compiler fake-gtest-dev fake-npm; as root, run: apt-get install -y fake-compiler fake-gtest-dev fake-npm" ""

case="a user without sudo, only the npm package missing: npm runs as the user"
new_checkout
run 1000 no program test
expect 0 "packages: installing fake-checker@1.2.3 into .deps/ with npm" "$npm_install"
check "the npm package in the checkout's .deps" 1.2.3 "$(installed_checker)"

case="another version of the npm package in .deps is replaced by the listed one"
new_checkout
mkdir -p "$work/repo/.deps/node_modules/fake-checker"
printf '{\n  "name": "fake-checker",\n  "version": "1.2.2"\n}\n' \
  >"$work/repo/.deps/node_modules/fake-checker/package.json"
run 1000 no program test
expect 0 "packages: installing fake-checker@1.2.3 into .deps/ with npm" "$npm_install"
check "the npm package in the checkout's .deps" 1.2.3 "$(installed_checker)"

case="apt-get fails: status 1 and the command to run"
new_checkout
printf '%s\n' 'ii  fake-json-dev ' >"$work/db"
FAKE_APT_STATUS=100 run 0 no program
expect 1 "packages: installing fake-compiler with apt-get
packages: apt-get could not install fake-compiler; as root, run: apt-get install -y fake-compiler" \
  "DEBIAN_FRONTEND=noninteractive apt-get update -qq"

case="npm succeeds but installs nothing: status 1"
new_checkout
FAKE_NPM_EMPTY=1 run 1000 no program test
expect 1 "packages: installing fake-checker@1.2.3 into .deps/ with npm
packages: npm installed no fake-checker@1.2.3 in .deps/node_modules/; in $work/repo, run: $npm_install" \
  "$npm_install"

case="no dpkg-query: says so and goes on without installing"
new_checkout
query=/nonexistent/dpkg-query run 0 no program
expect 0 "packages: no dpkg-query here, so what is installed is not checked; needed: fake-compiler fake-json-dev" ""

case="a group the list does not have is a usage error"
new_checkout
run 0 no program tests
check status 2 "$status"
check "what it ran" "" "$ran"
case "$output" in *'no group "tests"'*) ;; *) check output 'no group "tests" ...' "$output" ;; esac

case="a line of the list it cannot read stops it with the line's number"
for bad in "test npm fake-checker" "test npm fake-checker@latest" "test pip fake-thing" \
  "test apt fake-a fake-b" "test apt -oDebug::pkgProblemResolver=1" "test apt fake-a,"; do
  new_checkout
  echo "$bad" >>"$work/repo/tools/packages"
  run 0 no program
  check "status for \"$bad\"" 2 "$status"
  check "what it ran for \"$bad\"" "" "$ran"
  case "$output" in *"tools/packages:8: "*) ;; *) check "output for \"$bad\"" "... tools/packages:8: ..." "$output" ;; esac
done

case="--print: the commands of a new machine, group by group, nothing looked up"
new_checkout
rm "$work/db"
run 1000 no --print program test
expect 0 "apt-get install -y fake-compiler fake-json-dev
apt-get install -y fake-gtest-dev fake-npm
$npm_install" ""

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo PASS
