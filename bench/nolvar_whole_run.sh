#!/usr/bin/env bash
# Whole runs of nolvar's tariff cut (Gragg 2-4-6) on generated balanced databases: the time of
# each phase, summed over the run from the program's own CPU lines, its share of the run, and
# the peak memory; "other" is the rest of the run's CPU time (the organisation of the system,
# the extrapolation, the result files). Not a test. Run after building nolvar and nolvar_data:
#   bash bench/nolvar_whole_run.sh [BUILD_DIR] [REGIONSxCOMMODITIES ...]
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(2x18 4x24 12x34)
here=$(cd "$(dirname "$0")/.." && pwd)
prog=$here/$build/models/nolvar/nolvar
gen=$here/$build/tools/nolvar_data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-8s %8s %9s | %9s %9s %9s %9s %9s %9s %9s %9s | %7s %6s\n' size rows total formulas equations analyse factorise solve backsolve update other "LU %" "MB"
for s in "${sizes[@]}"; do
  r=${s%x*}; c=${s#*x}
  d=$work/$s
  mkdir -p "$d"
  "$gen" "$d" --regions "$r" --commodities "$c" --blocs 2
  cp "$here/models/nolvar/data/nolvar_tariff.cmf" "$d/"
  (cd "$d" && OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 /usr/bin/time -v "$prog" -cmf nolvar_tariff.cmf >t.txt 2>time.txt)
  awk -v size="$s" -v mem="$(awk -F: '/Maximum resident/ {print $2}' "$d/time.txt")" '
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
          size, rows, t, f, e, a, b, sv, bs, u, other, lu, mem / 1024 }' "$d/t.txt"
done
