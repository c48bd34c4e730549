#!/bin/sh
# zrvtool-sim: a session played again with --seed plays the same; without it
# every run takes its own seed from the clock.
sim="$1"
summary() { "$sim" --minutes 3 --quiet "$@" | grep -v -e '^wall time:' -e '^virtual s per wall s:' -e '^peak resident set:'; }
seed() { printf '%s\n' "$1" | sed -n 's/^seed: *//p'; }

first=$(summary --seed 7) || exit 1
again=$(summary --seed 7) || exit 1
if [ "$(seed "$first")" != 7 ] || [ "$first" != "$again" ]; then
    printf 'two runs with --seed 7 differ:\n%s\n----\n%s\n' "$first" "$again"
    exit 1
fi
one=$(summary) || exit 1
two=$(summary) || exit 1
if [ -z "$(seed "$one")" ] || [ "$(seed "$one")" = "$(seed "$two")" ]; then
    printf 'two runs without --seed took the seeds "%s" and "%s"\n' "$(seed "$one")" "$(seed "$two")"
    exit 1
fi
