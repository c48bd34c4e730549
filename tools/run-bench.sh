#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its ratio lines.
set -euo pipefail
dir=${1:?build dir}
status=0
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || status=1
done
exit $status
