#!/usr/bin/env bash
# Installs what is missing of the packages that tools/packages lists for the groups given, and
# prints nothing when nothing is missing.
#
#   tools/install_packages.sh GROUP...           install what is missing (make, .ci/run)
#   tools/install_packages.sh --print GROUP...   the commands that install it all on a new machine
#
# Debian packages: as root, apt-get installs them; as another user, sudo apt-get does, after a
# line that says what it installs; without sudo, one line names the command to run as root and
# the status is 1. npm packages then go into .deps/ of the checkout, installed by whoever runs
# this. The status is 2 for a usage error or a line of the list it cannot read.
#
# For the tests, what this looks up can be replaced: LEAGUE_SETUP_DPKG_QUERY is the package
# query run in place of dpkg-query, LEAGUE_SETUP_UID the user's id in place of `id -u`, and
# LEAGUE_SETUP_SUDO the path of sudo (empty: there is no sudo). apt-get and npm are found on
# PATH.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
list="$root/tools/packages"
deps=.deps

say() { printf 'packages: %s\n' "$*" >&2; }
usage() {
  echo "usage: tools/install_packages.sh [--print] GROUP..." >&2
  exit 2
}

print=0
if [ "${1-}" = --print ]; then
  print=1
  shift
fi
[ $# -gt 0 ] || usage

# The list, read once: every group's apt and npm packages in the list's order.
declare -A apt_of npm_of known
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  read -r -a fields <<<"${line%%#*}"
  [ ${#fields[@]} -gt 0 ] || continue
  group=${fields[0]}
  from=${fields[1]-}
  name=${fields[2]-}
  if [ ${#fields[@]} -ne 3 ] || { [ "$from" != apt ] && [ "$from" != npm ]; } ||
    { [ "$from" = apt ] && ! [[ $name =~ ^[a-z0-9][a-z0-9+.-]+$ ]]; } ||
    { [ "$from" = npm ] && ! [[ $name =~ ^(@[a-z0-9._-]+/)?[a-z0-9._-]+@[0-9]+\.[0-9]+\.[0-9]+$ ]]; }; then
    say "$list:$line_number: not \"GROUP apt NAME\" or \"GROUP npm NAME@VERSION\": $line"
    exit 2
  fi
  known[$group]=1
  if [ "$from" = apt ]; then
    apt_of[$group]+=" $name"
  else
    npm_of[$group]+=" $name"
  fi
done <"$list"

apt_wanted=()
npm_wanted=()
for group in "$@"; do
  if [ -z "${known[$group]-}" ]; then
    say "no group \"$group\" in tools/packages (it has: ${!known[*]})"
    exit 2
  fi
  read -r -a names <<<"${apt_of[$group]-}"
  apt_wanted+=(${names[@]+"${names[@]}"})
  read -r -a names <<<"${npm_of[$group]-}"
  npm_wanted+=(${names[@]+"${names[@]}"})
done

npm_install=(npm install --prefix "$deps" --no-save --ignore-scripts)

if [ $print = 1 ]; then
  for group in "$@"; do
    [ -z "${apt_of[$group]-}" ] || echo "apt-get install -y${apt_of[$group]}"
    [ -z "${npm_of[$group]-}" ] || echo "${npm_install[*]}${npm_of[$group]}"
  done
  exit 0
fi

# Debian packages: installed, or provided by an installed package (as nodejs from elsewhere
# provides npm). One query of the whole database is quicker than one for each package.
query=${LEAGUE_SETUP_DPKG_QUERY:-dpkg-query}
apt_missing=()
if [ ${#apt_wanted[@]} -gt 0 ]; then
  if ! command -v "$query" >/dev/null 2>&1; then
    say "no dpkg-query here, so what is installed is not checked; needed: ${apt_wanted[*]}"
  else
    declare -A installed
    # shellcheck disable=SC2016 # dpkg-query's fields, not the shell's
    format='${db:Status-Abbrev} ${Package} ${Provides}\n'
    while read -r status package provides; do
      # The second letter of the status is the package's state: i for installed.
      [ "${status:1:1}" = i ] || continue
      installed[$package]=1
      IFS=, read -r -a provided <<<"$provides"
      for item in ${provided[@]+"${provided[@]}"}; do
        item=${item#"${item%%[! ]*}"}
        installed[${item%% *}]=1
      done
    done < <("$query" -W -f="$format" 2>/dev/null)
    for package in "${apt_wanted[@]}"; do
      [ -n "${installed[$package]-}" ] || apt_missing+=("$package")
    done
  fi
fi

# npm packages: there when .deps holds the version the list names.
installed_version() {
  sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' \
    "$root/$deps/node_modules/${1%@*}/package.json" 2>/dev/null | head -n 1
}
npm_missing=()
for wanted in ${npm_wanted[@]+"${npm_wanted[@]}"}; do
  [ "$(installed_version "$wanted")" = "${wanted##*@}" ] || npm_missing+=("$wanted")
done

if [ ${#apt_missing[@]} -gt 0 ]; then
  command="apt-get install -y ${apt_missing[*]}"
  uid=${LEAGUE_SETUP_UID:-$(id -u)}
  sudo=${LEAGUE_SETUP_SUDO-$(command -v sudo || true)}
  if [ "$uid" = 0 ]; then
    say "installing ${apt_missing[*]} with apt-get"
    export DEBIAN_FRONTEND=noninteractive
    run=()
  elif [ -n "$sudo" ]; then
    say "installing ${apt_missing[*]} with sudo apt-get"
    run=("$sudo")
  else
    say "missing ${apt_missing[*]}; as root, run: $command"
    exit 1
  fi
  # The package lists of a new machine are empty, and old ones may name versions long gone.
  if ! "${run[@]}" apt-get update -qq || ! "${run[@]}" apt-get install -y \
    -o DPkg::Lock::Timeout=300 "${apt_missing[@]}"; then
    say "apt-get could not install ${apt_missing[*]}; as root, run: $command"
    exit 1
  fi
fi

if [ ${#npm_missing[@]} -gt 0 ]; then
  # All of them at once: npm takes what it finds in .deps that it was not asked for as left over.
  command="${npm_install[*]} ${npm_wanted[*]}"
  say "installing ${npm_missing[*]} into $deps/ with npm"
  if ! (cd "$root" && "${npm_install[@]}" "${npm_wanted[@]}"); then
    say "npm could not install ${npm_missing[*]}; in $root, run: $command"
    exit 1
  fi
  for wanted in "${npm_missing[@]}"; do
    if [ "$(installed_version "$wanted")" != "${wanted##*@}" ]; then
      say "npm installed no $wanted in $deps/node_modules/; in $root, run: $command"
      exit 1
    fi
  done
fi
