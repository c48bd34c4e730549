#!/usr/bin/env bash
# Writes the table of targets in Markdown: for each line of TARGETS (see
# bench/targets.txt) the figure picked from FIGURES (written by
# tools/run-bench.sh), its goal and whether it is met, under a line naming
# the date and the machine.
#
#   tools/bench-targets.sh FIGURES TARGETS
set -euo pipefail
figures=${1:?figures file}
targets=${2:?targets file}
cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null || true)
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")
echo "Measured $(date -u +%Y-%m-%d) by \`make bench\` on $(nproc) cores (${cpu:-unknown CPU}), load average $load."
echo
echo "| target | measured | goal | met |"
echo "|---|---|---|---|"
awk -v FIGURES="$figures" '
  function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
  function show(v, unit) {
    s = (v >= 100 || v <= -100) ? sprintf("%.0f", v) : (v >= 10 || v <= -10) ? sprintf("%.1f", v) : sprintf("%.2f", v)
    if (unit == "") return s
    if (unit == "×") return s unit
    return s " " unit
  }
  BEGIN {
    while ((getline line < FIGURES) > 0) {
      split(line, f, " ")
      kind[++n] = f[1]; name[n] = f[2]; value[n] = f[3] + 0
    }
    FS = "|"
  }
  /^[ \t]*(#|$)/ { next }
  {
    label = trim($1); split(trim($2), fig, " "); goal = trim($3); unit = trim($4)
    agg = fig[1]; k = fig[2]; re = fig[3]; scale = (fig[4] == "*") ? fig[5] + 0 : 1
    found = 0
    for (i = 1; i <= n; i++) {
      if (kind[i] != k || name[i] !~ re) continue
      v = value[i] * scale
      if (!found || (agg == "max" && v > best) || (agg == "min" && v < best)) { best = v; which = name[i] }
      found++
    }
    split(goal, g, " "); op = g[1]; limit = g[2] + 0
    goalText = (op == "<=" ? "≤ " : "≥ ") g[2] (unit == "×" ? unit : unit == "" ? "" : " " unit)
    if (!found) { printf "| %s | not measured | %s | — |\n", label, goalText; next }
    met = (op == "<=") ? (best <= limit) : (best >= limit)
    m = show(best, unit)
    if (found > 1) m = m " (worst: " which ")"
    printf "| %s | %s | %s | %s |\n", label, m, goalText, met ? "yes" : "no"
  }' "$targets"
