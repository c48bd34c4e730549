#!/usr/bin/env bash
# Runs every benchmark program of a build and ends with one ratio line per
# compared primitive, from the medians of repeated runs:
#
#   ratio <primitive> <ours/opencv>
#   ratio <primitive>/vs-memcpy <ours/memcpy>
#
# A benchmark takes part when it is named <primitive>/<impl> with <impl> one
# of ours, opencv or memcpy; other benchmarks are run and shown as they are.
# Ratios use CPU time, which a busy shared machine disturbs least.
#
#   tools/run-bench.sh BUILD_DIR [REPETITIONS]
set -euo pipefail
dir=${1:?build dir}
reps=${2:-${BENCH_REPETITIONS:-7}}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  "$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
       --benchmark_out="$tmp/$name.csv" --benchmark_out_format=csv || status=1
done

shopt -s nullglob
csvs=("$tmp"/*.csv)
if [ ${#csvs[@]} -gt 0 ]; then
  echo "== ratios (medians of $reps runs)"
  # CSV columns: name,iterations,real_time,cpu_time,time_unit,...
  awk -F, '
    function ns(v, unit) {
      if (unit == "us") return v * 1e3
      if (unit == "ms") return v * 1e6
      if (unit == "s") return v * 1e9
      return v
    }
    /^"/ {
      name = $1; gsub(/"/, "", name)
      if (name !~ /_median$/) next
      sub(/_median$/, "", name)
      n = split(name, part, "/")
      impl = part[n]
      if (impl != "ours" && impl != "opencv" && impl != "memcpy") next
      prim = substr(name, 1, length(name) - length(impl) - 1)
      t[prim, impl] = ns($4 + 0, $5)
      if (!(prim in seen)) { seen[prim] = 1; order[++count] = prim }
    }
    END {
      for (i = 1; i <= count; i++) {
        p = order[i]
        if ((p, "ours") in t && (p, "opencv") in t && t[p, "opencv"] > 0)
          printf "ratio %s %.3f\n", p, t[p, "ours"] / t[p, "opencv"]
        if ((p, "ours") in t && (p, "memcpy") in t && t[p, "memcpy"] > 0)
          printf "ratio %s/vs-memcpy %.3f\n", p, t[p, "ours"] / t[p, "memcpy"]
      }
    }' "${csvs[@]}"
fi
exit $status
