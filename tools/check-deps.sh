#!/usr/bin/env bash
# Fails when a program that the build or the tests run would be missing on a
# fresh machine: each one must be on the PATH and come from a Debian package
# that the Makefile's dependency lists (DEPS, *_DEPS) install, or from one
# that every Debian system has (essential or required).
#
#   tools/check-deps.sh [MAKEFILE]
#
# The package that counts is the one that puts the name on the PATH: the
# first link on the way from the PATH entry to the real file that a package
# owns. Alternatives (/etc/alternatives) are followed, so `wine` counts for
# the package `wine`, not for `wine64` whose binary it ends in. A package
# that a listed one depends on directly counts as listed (`imagemagick`
# brings the versioned package that owns `convert`).
set -u
here=$(cd "$(dirname "$0")" && pwd)
makefile=${1:-$here/../Makefile}

# name, then the package that usually provides it (named in the message when
# the program is missing altogether).
programs=(
  # the Makefile
  cmake:cmake ctest:cmake make:make git:git setarch:util-linux clang-format:clang-format
  # the native, sanitizer and Windows builds
  g++:g++ gcc:gcc clang:clang clang++:clang
  x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
  x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix
  x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64
  # tools/wine-run.sh and the Windows tests
  wine:wine wineserver:wine Xvfb:xvfb xdpyinfo:x11-utils flock:util-linux pkill:procps
  # screenshots (the Windows tests and by hand)
  import:imagemagick convert:imagemagick
  # tools/run-bench.sh
  awk:mawk mktemp:coreutils
)

listed=$(awk '
  /^[A-Z0-9_]*DEPS[ \t]*:?=/ { on = 1; sub(/^[^=]*=/, "") }
  on { line = $0; cont = sub(/\\[ \t]*$/, "", line); printf "%s ", line; if (!cont) on = 0 }
' "$makefile")
if [ -z "${listed// /}" ]; then
  echo "check-deps: no DEPS list found in $makefile" >&2
  exit 1
fi

is_listed() {
  local p
  for p in $listed; do [ "$p" = "$1" ] && return 0; done
  return 1
}

if ! command -v dpkg >/dev/null; then
  echo "check-deps: dpkg not found (this check is for Debian)" >&2
  exit 1
fi

# Each listed package with the packages it depends on directly, one query.
# shellcheck disable=SC2086
depends=$(dpkg-query -W -f='${Package} ${Depends},${Pre-Depends}\n' $listed 2>/dev/null)

# The listed package that depends on `$1` directly, if any.
listed_parent() {
  local p deps
  while read -r p deps; do
    # "a (>= 1), b | c, d:any" -> one name a line
    if tr ',|' '\n\n' <<<"$deps" | sed -E 's/^ *//; s/[ :(].*$//' | grep -qxF "$1"; then
      echo "$p"
      return 0
    fi
  done <<<"$depends"
  return 1
}

# Every link from a PATH entry to its real file, for every program: looked
# up in the package database in one go (a lookup costs seconds).
declare -A hops
links() {
  local path=$1 target n=0
  while [ $n -lt 20 ]; do
    echo "$path"
    case $path in
      /usr/bin/* | /usr/sbin/*) echo "${path#/usr}" ;;
      /bin/* | /sbin/*) echo "/usr$path" ;;
    esac
    [ -L "$path" ] || return
    target=$(readlink "$path")
    case $target in
      /*) path=$target ;;
      *) path=$(dirname "$path")/$target ;;
    esac
    n=$((n + 1))
  done
}
all=()
for entry in "${programs[@]}"; do
  name=${entry%%:*}
  while read -r p; do
    [ -n "$p" ] || continue
    hops[$p]=$(links "$p")
    mapfile -t -O ${#all[@]} all <<<"${hops[$p]}"
  done < <(type -ap "$name")
done
declare -A owners
while IFS= read -r line; do
  case $line in diversion*) continue ;; esac
  pkg=${line%%: *}
  pkg=${pkg%%,*}  # "a, b: path": the first
  owners[${line#*: }]=${pkg%%:*}
done < <(dpkg -S "${all[@]}" 2>/dev/null)

# The package of the first link from PATH entry `$1` that a package owns.
chain_owner() {
  local h
  while read -r h; do
    [ -n "${owners[$h]:-}" ] && { echo "${owners[$h]}"; return 0; }
  done <<<"${hops[$1]}"
  return 1
}

always_there() {
  [ "$(dpkg-query -W -f='${Essential}' "$1" 2>/dev/null)" = yes ] ||
    [ "$(dpkg-query -W -f='${Priority}' "$1" 2>/dev/null)" = required ]
}

failed=0
for entry in "${programs[@]}"; do
  name=${entry%%:*}
  hint=${entry#*:}
  # Every copy on the PATH, first to last: a stand-in outside any package
  # (a wrapper in /usr/local/bin) leaves the package's copy to count.
  mapfile -t paths < <(type -ap "$name")
  if [ ${#paths[@]} -eq 0 ]; then
    echo "MISSING  $name: not on the PATH; add the package '$hint' to DEPS in the Makefile"
    failed=1
    continue
  fi
  pkg=
  for p in "${paths[@]}"; do
    pkg=$(chain_owner "$p") && break
    pkg=
  done
  if [ -z "$pkg" ]; then
    echo "MISSING  $name: ${paths[0]} comes from no Debian package; add the package '$hint' to DEPS in the Makefile"
    failed=1
  elif is_listed "$pkg"; then
    echo "ok       $name: $pkg"
  elif always_there "$pkg"; then
    echo "ok       $name: $pkg (on every Debian system)"
  elif parent=$(listed_parent "$pkg"); then
    echo "ok       $name: $pkg (through $parent)"
  else
    echo "MISSING  $name: comes from the package '$pkg', which the Makefile does not install; add '$pkg' to DEPS"
    failed=1
  fi
done
exit $failed
