#!/usr/bin/env bash
# Runs a test program with two busy loops beside it, so that races between
# threads get the unlucky timings of a loaded machine.
#
#   tools/load-run.sh SECONDS COMMAND [ARGS...]
#
# The command (a test program, or an emulator and its program) gets SECONDS
# of wall time; the busy loops end with it on every path: when it ends, when
# it runs out of time, when this script is stopped, and by their own limit
# when even this script is killed outright.
set -u
limit=${1:?seconds}; shift
[ $# -gt 0 ] || { echo "load-run: no command" >&2; exit 2; }

loops=()
child=
stop_all() {
  local pid
  [ -n "$child" ] && kill "$child" 2>/dev/null
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null; done
  loops=()
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for _ in 1 2; do
  timeout $((limit + 10)) yes >/dev/null &
  loops+=($!)
done

# In the background, so that a signal to this script is served at once.
timeout -k 10 "$limit" "$@" &
child=$!
wait "$child"
status=$?
child=
if [ $status -eq 124 ] || [ $status -eq 137 ]; then
  echo "load-run: '$*' did not end within $limit s" >&2
fi
exit $status
