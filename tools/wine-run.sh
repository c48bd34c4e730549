#!/usr/bin/env bash
# Runs a Windows executable under Wine for CTest: one Xvfb for the session,
# a throwaway prefix inside the build tree, and nothing ever downloaded.
set -u
exe=${1:?exe}; shift
here=$(cd "$(dirname "$0")" && pwd)
build=${ZRV_WINE_BUILD:-$(cd "$(dirname "$exe")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)}
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
lock=$build/.wine-setup.lock
(
  flock 9
  # One Xvfb on display :77 for every test of this build.
  if ! [ -e /tmp/.X11-unix/X77 ]; then
    (Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &)
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X77 ] && break; sleep 0.1; done
  fi
  if [ ! -f "$WINEPREFIX/.zrv-ready" ]; then
    mkdir -p "$WINEPREFIX"
    DISPLAY=:77 wine wineboot -i >/dev/null 2>&1
    DISPLAY=:77 wine regedit /S "$here/wine-fonts.reg" >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.zrv-ready"
  fi
) 9>"$lock"
export DISPLAY=${ZRV_WINE_DISPLAY:-:77}
exec wine "$exe" "$@"
