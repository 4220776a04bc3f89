#!/usr/bin/env bash
# Fails when a source of ours includes a header of a layer its library does not link.
#
# layers.txt (written when the build is configured) names each library, its folder and the
# folders of every library it links, directly or through another, and then each library's
# sources. Every source and every header of each library is read: a quoted include
# "folder/file.h" must lie in a folder the library may include from. Because each header is
# judged by its own library's links, a header reached through another header is held to the
# same rule, so no source reaches a layer it does not link by way of a header either.
set -euo pipefail
layers=$1
src=$(cd "$2" && pwd)

declare -A allowed owner
mapfile -t lines <"$layers"
for line in "${lines[@]}"; do
  read -r kind name rest <<<"$line"
  if [ "$kind" = layer ]; then
    allowed[$name]=" $rest "
    folder=${rest%% *}
    [ -n "${owner[$folder]:-}" ] || owner[$folder]=$name
  fi
done

failures=0
check() {
  local library=$1 file=$2 included folder
  while IFS= read -r included; do
    folder=$(dirname "$included")
    [ -n "${owner[$folder]:-}" ] || continue  # a system or third-party header
    if [[ "${allowed[$library]}" != *" $folder "* ]]; then
      echo "${file#"$src"/}: includes \"$included\", but $library does not link ${owner[$folder]}"
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
}

checked=0
for line in "${lines[@]}"; do
  read -r kind name file <<<"$line"
  if [ "$kind" = source ]; then
    check "$name" "$file"
    checked=$((checked + 1))
  fi
done
for folder in "${!owner[@]}"; do
  for header in "$src/$folder"/*.h; do
    [ -e "$header" ] || continue
    check "${owner[$folder]}" "$header"
    checked=$((checked + 1))
  done
done

# A source the build does not list is not built, and escapes this check.
while IFS= read -r file; do
  grep -qF " $file" "$layers" || { echo "${file#"$src"/}: in no library"; failures=$((failures + 1)); }
done < <(find "$src" -name '*.cpp' | sort)

echo "$checked files checked, $failures includes out of their layer"
[ "$failures" -eq 0 ]
