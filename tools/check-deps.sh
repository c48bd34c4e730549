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

# The listed package that depends on `$1` directly, if any.
listed_parent() {
  local p deps
  for p in $listed; do
    deps=$(dpkg-query -W -f='${Depends},${Pre-Depends}' "$p" 2>/dev/null) || continue
    # "a (>= 1), b | c, d:any" -> one name a line
    if tr ',|' '\n\n' <<<"$deps" | sed -E 's/^ *//; s/[ :(].*$//' | grep -qxF "$1"; then
      echo "$p"
      return 0
    fi
  done
  return 1
}

# The package owning a path, trying the other spelling on a merged /usr.
owner() {
  local path=$1 out
  out=$(dpkg -S "$path" 2>/dev/null | grep -v '^diversion' | head -1) ||
    true
  if [ -z "$out" ]; then
    case $path in
      /usr/bin/* | /usr/sbin/*) out=$(dpkg -S "${path#/usr}" 2>/dev/null | head -1) ;;
      /bin/* | /sbin/*) out=$(dpkg -S "/usr$path" 2>/dev/null | head -1) ;;
    esac
  fi
  [ -n "$out" ] && echo "${out%%:*}"
}

# The first package-owned link from `path` to its target.
chain_owner() {
  local path=$1 target pkg n=0
  while [ $n -lt 20 ]; do
    pkg=$(owner "$path") && { echo "$pkg"; return 0; }
    [ -L "$path" ] || return 1
    target=$(readlink "$path")
    case $target in
      /*) path=$target ;;
      *) path=$(dirname "$path")/$target ;;
    esac
    n=$((n + 1))
  done
  return 1
}

always_there() {
  [ "$(dpkg-query -W -f='${Essential}' "$1" 2>/dev/null)" = yes ] ||
    [ "$(dpkg-query -W -f='${Priority}' "$1" 2>/dev/null)" = required ]
}

if ! command -v dpkg >/dev/null; then
  echo "check-deps: dpkg not found (this check is for Debian)" >&2
  exit 1
fi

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
  elif parent=$(listed_parent "$pkg"); then
    echo "ok       $name: $pkg (through $parent)"
  elif always_there "$pkg"; then
    echo "ok       $name: $pkg (on every Debian system)"
  else
    echo "MISSING  $name: comes from the package '$pkg', which the Makefile does not install; add '$pkg' to DEPS"
    failed=1
  fi
done
exit $failed
