#!/usr/bin/env bash
# nolvar's step-1 left-hand side at a generated size as a Matrix Market file: a balanced database
# of REGIONS x COMMODITIES (2 blocs) is generated, and nolvar_lhs runs the tariff cut on it up to
# its first analyse. Not a test. Run after building nolvar_data and nolvar_lhs (ORVANTA_BENCH=ON):
#   bash bench/nolvar_lhs.sh BUILD_DIR REGIONSxCOMMODITIES OUT.mtx
# and then, for instance, ./BUILD_DIR/bench/sparse_bench OUT.mtx
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: bash bench/nolvar_lhs.sh BUILD_DIR REGIONSxCOMMODITIES OUT.mtx" >&2
  exit 2
fi
build=$1 size=$2 out=$3
here=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$here/$build ;; esac
case $out in /*) ;; *) out=$PWD/$out ;; esac
r=${size%x*} c=${size#*x}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/nolvar_data" "$work" --regions "$r" --commodities "$c" --blocs 2
cp "$here/models/nolvar/data/nolvar_tariff.cmf" "$work/"
(cd "$work" && OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 "$build/bench/nolvar_lhs" "$out" -cmf nolvar_tariff.cmf >run.txt) ||
  { tail -20 "$work/run.txt" >&2; exit 1; }
tail -1 "$work/run.txt"
