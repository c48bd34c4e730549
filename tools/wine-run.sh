#!/usr/bin/env bash
# Runs a Windows executable under Wine for CTest: one Xvfb for the session,
# a throwaway prefix inside the build tree, and nothing ever downloaded.
#
# The prefix counts as ready only once Wine booted it, the Chinese font
# replacements are in and the crash debugger is off (a crashing program
# then ends at once with a failure instead of waiting in winedbg). A step
# that fails stops the run with its output, and the next run tries again.
set -u
exe=${1:?exe}; shift
here=$(cd "$(dirname "$0")" && pwd)
build=${ZRV_WINE_BUILD:-$(cd "$(dirname "$exe")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)}
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# The session's Xvfb; ZRV_WINE_DISPLAY shows the program on another display.
xvfb=:77
lock=$build/.wine-setup.lock
log=$build/wine-setup.log
# The marker holds what the prefix was set up from: a change to the
# registry files sets up an older prefix again.
stamp="zrv-prefix 2 $(cat "$here/wine-fonts.reg" "$here/wine-no-debugger.reg" | cksum | cut -d' ' -f1)"

fail() {
  echo "wine-run: $*" >&2
  [ -s "$log" ] && sed 's/^/wine-run:   /' "$log" >&2
  exit 1
}

# A value of a key in one of the prefix's registry files (system.reg,
# user.reg), as written there: "name"="value".
reg_has() {
  local file=$1 key=$2 line=$3
  # Through the environment: awk -v would take the backslashes as escapes.
  KEY="[$key]" LINE="$line" awk '
    index($0, "[") == 1 { inkey = (index($0, ENVIRON["KEY"] " ") == 1 || $0 == ENVIRON["KEY"]) }
    inkey && $0 == ENVIRON["LINE"] { found = 1 }
    END { exit !found }' "$WINEPREFIX/$file"
}

setup_prefix() {
  command -v wine >/dev/null && command -v wineserver >/dev/null ||
    { : >"$log"; fail "wine or wineserver is not on the PATH: install the package 'wine' (make deps)"; }
  mkdir -p "$WINEPREFIX"
  rm -f "$WINEPREFIX/.zrv-ready"
  DISPLAY=$xvfb wine wineboot -i >"$log" 2>&1 || fail "wineboot failed in $WINEPREFIX"
  # The registry files appear when the server has written them out.
  wineserver -w >>"$log" 2>&1 || fail "wineserver -w failed after wineboot"
  [ -f "$WINEPREFIX/system.reg" ] || fail "wineboot left no registry in $WINEPREFIX"
  DISPLAY=$xvfb wine regedit /S "$here/wine-fonts.reg" >"$log" 2>&1 ||
    fail "importing the font replacements failed"
  DISPLAY=$xvfb wine regedit /S "$here/wine-no-debugger.reg" >"$log" 2>&1 ||
    fail "turning the crash debugger off failed"
  # The registry files are written when the server ends.
  wineserver -w >"$log" 2>&1 || fail "wineserver -w failed"
  : >"$log"
  reg_has user.reg 'Software\\Wine\\Fonts\\Replacements' '"MS Shell Dlg"="WenQuanYi Micro Hei"' ||
    fail "the font replacements are not in $WINEPREFIX/user.reg"
  reg_has system.reg 'Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug' '"Debugger"=""' ||
    fail "the crash debugger is still on in $WINEPREFIX/system.reg"
  echo "$stamp" >"$WINEPREFIX/.zrv-ready"
}

(
  flock 9
  # One Xvfb on the display for every build on this machine. A socket or
  # lock file left behind by an Xvfb that is gone (a machine restored from a
  # snapshot, a killed session) does not count: the display must answer.
  (
    flock 8
    if ! xdpyinfo -display $xvfb >/dev/null 2>&1; then
      pkill -f "^Xvfb $xvfb " 2>/dev/null
      rm -f "/tmp/.X${xvfb#:}-lock" "/tmp/.X11-unix/X${xvfb#:}"
      (Xvfb $xvfb -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 8>&- 9>&- &)
      for _ in $(seq 100); do xdpyinfo -display $xvfb >/dev/null 2>&1 && break; sleep 0.1; done
      if ! xdpyinfo -display $xvfb >/dev/null 2>&1; then
        echo "wine-run: Xvfb on $xvfb did not start" >&2
        exit 1
      fi
    fi
  ) 8>"/tmp/.zrv-xvfb${xvfb#:}.lock" || exit 1
  if [ "$(cat "$WINEPREFIX/.zrv-ready" 2>/dev/null)" != "$stamp" ]; then
    setup_prefix
  fi
) 9>"$lock" || exit 1
export DISPLAY=${ZRV_WINE_DISPLAY:-$xvfb}
exec wine "$exe" "$@"
