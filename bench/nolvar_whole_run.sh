#!/usr/bin/env bash
# Whole runs of nolvar's tariff cut (Gragg 2-4-6) on generated balanced databases: the time of
# each phase, summed over the run from the program's own CPU lines, its share of the run, and
# the peak memory; "other" is the rest of the run's CPU time (the organisation of the system,
# the extrapolation, the result files). Not a test. Run after building nolvar and nolvar_data:
#   bash bench/nolvar_whole_run.sh [BUILD_DIR] [--against REFERENCE_BUILD_DIR] [--rounds N]
#        [REGIONSxCOMMODITIES ...]
# With --against, the reference build's nolvar runs on the same database, alternating with this
# build's, N rounds each (1 by default), and a line "ratio" gives this build's figures over the
# reference's (summed over the rounds).
set -euo pipefail
build=${1:-build}
shift || true
against=""
rounds=1
sizes=()
while [ $# -gt 0 ]; do
  case $1 in
    --against) against=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) sizes+=("$1"); shift ;;
  esac
done
[ ${#sizes[@]} -eq 0 ] && sizes=(2x18 4x24 12x34)
here=$(cd "$(dirname "$0")/.." && pwd)
builddir() { case $1 in /*) echo "$1" ;; *) echo "$here/$1" ;; esac; }
prog=$(builddir "$build")/models/nolvar/nolvar
gen=$(builddir "$build")/tools/nolvar_data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %8s %9s | %9s %9s %9s %9s %9s %9s %9s %9s | %7s %6s\n' size rows total formulas equations analyse factorise solve backsolve update other "LU %" "MB"
# One run of program $1 on the database of size $2 in folder $3; prints the line of figures.
run() {
  local p=$1 s=$2 d=$3
  rm -rf "$d/run"
  mkdir -p "$d/run"
  cp "$d"/*.har "$here/models/nolvar/data/nolvar_tariff.cmf" "$d/run/"
  (cd "$d/run" && OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 /usr/bin/time -v "$p" -cmf nolvar_tariff.cmf >t.txt 2>time.txt)
  awk -v size="$s" -v mem="$(awk -F: '/Maximum resident/ {print $2}' "$d/run/time.txt")" '
    function val(line) { sub(/.* is /, "", line); sub(/ seconds.*/, "", line); return line + 0 }
    /there are [0-9]+ exogenous and [0-9]+ endogenous/ { for (i = 1; i <= NF; i++) if ($i == "endogenous.]") rows = $(i - 1) }
    /\[CPU for reads, formulas etc is/ { f += val($0) }
    /\[CPU for equations is/ { e += val($0) }
    /\[CPU time for MA48A is/ { a += val($0) }
    /\[CPU time for MA48B is/ { b += val($0) }
    /\[CPU time for MA48C\/MA28I is/ { sv += val($0) }
    /\[CPU for backsolve is/ { bs += val($0) }
    /\[CPU for update is/ { u += val($0) }
    /\[Total CPU is/ { t = val($0) }
    END { lu = 0; if (t > 0) lu = 100 * (a + b + sv) / t
          other = t - f - e - a - b - sv - bs - u
          printf "%-8s %8d %9.3f | %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f | %6.1f%% %6.0f\n",
          size, rows, t, f, e, a, b, sv, bs, u, other, lu, mem / 1024 }' "$d/run/t.txt"
}
for s in "${sizes[@]}"; do
  r=${s%x*}; c=${s#*x}
  d=$work/$s
  mkdir -p "$d"
  "$gen" "$d" --regions "$r" --commodities "$c" --blocs 2 >/dev/null
  if [ -z "$against" ]; then
    run "$prog" "$s" "$d"
    continue
  fi
  ref=$(builddir "$against")/models/nolvar/nolvar
  : >"$d/this.txt"
  : >"$d/ref.txt"
  for k in $(seq 1 "$rounds"); do
    run "$ref" "$s" "$d" | tee -a "$d/ref.txt" | sed 's/^/ref  /'
    run "$prog" "$s" "$d" | tee -a "$d/this.txt" | sed 's/^/this /'
  done
  # Field 3 is the total, 5 to 12 the phases, 15 the memory; the ratio of the sums over the rounds.
  paste -d' ' "$d/this.txt" "$d/ref.txt" | awk -v size="$s" '{
      n = NF / 2
      for (i = 3; i <= n; i++) if ($i ~ /^[0-9.]+%?$/) { x[i] += $i; y[i] += $(i + n) } }
    END { printf "ratio %-8s %8s %9.3f |", size, "", x[3] / y[3]
          for (i = 5; i <= 12; i++) printf " %9.3f", (y[i] > 0 ? x[i] / y[i] : 0)
          printf " | %7s %6.3f\n", "", x[15] / y[15] }'
done
