#!/usr/bin/env bash
# Runs every benchmark program of a build and ends with one ratio line per
# compared primitive, from the medians of repeated runs:
#
#   ratio <primitive> <ours/opencv> [(label of ours)]
#   ratio <primitive>/vs-memcpy <ours/memcpy>
#
# A benchmark takes part when it is named <primitive>/<impl> with <impl> one
# of ours, opencv or memcpy; other benchmarks are run and shown as they are.
# Ratios use CPU time, which a busy shared machine disturbs least.
#
# Every figure (ratios, CPU times, counters) also goes to BUILD_DIR/figures.txt,
# and tools/bench-targets.sh turns it into the table of targets,
# BUILD_DIR/targets.md, printed last.
#
#   tools/run-bench.sh BUILD_DIR [REPETITIONS]
set -euo pipefail
dir=${1:?build dir}
reps=${2:-${BENCH_REPETITIONS:-7}}
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
ran=0
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  ran=$((ran + 1))
  "$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
       --benchmark_out="$tmp/$name.csv" --benchmark_out_format=csv || status=1
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmark programs in $dir/bench" >&2
  exit 1
fi

shopt -s nullglob
csvs=("$tmp"/*.csv)
[ ${#csvs[@]} -gt 0 ] || exit 1
# CSV columns: name,iterations,real_time,cpu_time,time_unit,bytes_per_second,
# items_per_second,label,error_occurred,error_message, then one per counter.
# A benchmark repeated gives its median; one run once (a day of the
# simulation) gives that run. Names lose the run options (iterations:1,
# real_time, repeats:1) that Google Benchmark appends.
awk -F, -v reps="$reps" -v FIGURES="$dir/figures.txt" '
  function ns(v, unit) {
    if (unit == "us") return v * 1e3
    if (unit == "ms") return v * 1e6
    if (unit == "s") return v * 1e9
    return v
  }
  function unquote(s) { gsub(/"/, "", s); return s }
  FNR == 1 { delete counter }
  /^name,/ { for (i = 11; i <= NF; i++) counter[i] = unquote($i); next }
  /^"/ {
    name = unquote($1)
    if (name ~ /_(mean|stddev|cv)$/) next
    sub(/_median$/, "", name)
    n = split(name, part, "/"); name = ""
    for (i = 1; i <= n; i++)
      if (part[i] !~ /:/ && part[i] != "real_time") name = name (name == "" ? "" : "/") part[i]
    cpu = ns($4 + 0, $5)
    figures[++nfig] = "time " name " " cpu
    for (i = 11; i <= NF; i++)
      if ((i in counter) && $i != "") figures[++nfig] = "counter " name "/" counter[i] " " ($i + 0)
    n = split(name, part, "/")
    impl = part[n]
    if (impl != "ours" && impl != "opencv" && impl != "memcpy") next
    prim = substr(name, 1, length(name) - length(impl) - 1)
    t[prim, impl] = cpu
    label[prim, impl] = unquote($8)
    if (!(prim in seen)) { seen[prim] = 1; order[++count] = prim }
  }
  END {
    print "== ratios (medians of " reps " runs, CPU time)"
    for (i = 1; i <= count; i++) {
      p = order[i]
      if ((p, "ours") in t && (p, "opencv") in t && t[p, "opencv"] > 0) {
        r = t[p, "ours"] / t[p, "opencv"]
        note = label[p, "ours"] != "" ? " (" label[p, "ours"] ")" : ""
        printf "ratio %s %.3f%s\n", p, r, note
        figures[++nfig] = sprintf("vs-opencv %s %.6g", p, r)
      }
      if ((p, "ours") in t && (p, "memcpy") in t && t[p, "memcpy"] > 0) {
        r = t[p, "ours"] / t[p, "memcpy"]
        printf "ratio %s/vs-memcpy %.3f\n", p, r
        figures[++nfig] = sprintf("vs-memcpy %s %.6g", p, r)
      }
    }
    for (i = 1; i <= nfig; i++) print figures[i] > FIGURES
  }' "${csvs[@]}"

"$root/tools/bench-targets.sh" "$dir/figures.txt" "$root/bench/targets.txt" >"$dir/targets.md"
echo "== targets ($dir/targets.md)"
cat "$dir/targets.md"
exit $status
