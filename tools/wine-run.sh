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
  # One Xvfb on display :77 for every test of this build. A socket or lock
  # file left behind by an Xvfb that is gone (a machine restored from a
  # snapshot, a killed session) does not count: the display must answer.
  if ! xdpyinfo -display :77 >/dev/null 2>&1; then
    pkill -f '^Xvfb :77 ' 2>/dev/null
    rm -f /tmp/.X77-lock /tmp/.X11-unix/X77
    (Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 9>&- &)
    for _ in $(seq 100); do xdpyinfo -display :77 >/dev/null 2>&1 && break; sleep 0.1; done
    if ! xdpyinfo -display :77 >/dev/null 2>&1; then
      echo "wine-run: Xvfb on :77 did not start" >&2
      exit 1
    fi
  fi
  if [ ! -f "$WINEPREFIX/.zrv-ready" ]; then
    mkdir -p "$WINEPREFIX"
    DISPLAY=:77 wine wineboot -i >/dev/null 2>&1
    DISPLAY=:77 wine regedit /S "$here/wine-fonts.reg" >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.zrv-ready"
  fi
) 9>"$lock" || exit 1
export DISPLAY=${ZRV_WINE_DISPLAY:-:77}
exec wine "$exe" "$@"
