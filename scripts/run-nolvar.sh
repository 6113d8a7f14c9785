#!/usr/bin/env bash
# Installs what is needed, builds nolvar and runs its tariff-cut simulation on the shipped sample
# database (Gragg's method over 2, 4 and 6 steps, extrapolated). The run happens in
# nolvar-results/ (made afresh), which then holds the inputs, the Solution file
# nolvar_tariff.sl4, the updated data nolvar_tariff_upd.har, the Extrapolation Accuracy file
# nolvar_tariff.xac, the SLC file nolvar_tariff.slc and the LOG file nolvar_tariff.log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target programs
rm -rf nolvar-results
mkdir nolvar-results
cp models/nolvar/data/*.har models/nolvar/data/nolvar_tariff.cmf nolvar-results/
cd nolvar-results
start=$EPOCHREALTIME
status=0
../build/models/nolvar/nolvar -cmf nolvar_tariff.cmf >terminal.txt 2>&1 || status=$?
end=$EPOCHREALTIME
tail -n 8 terminal.txt
echo "nolvar ended with exit code $status in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') seconds;"
echo "Solution file nolvar-results/nolvar_tariff.sl4, updated data nolvar-results/nolvar_tariff_upd.har"
exit "$status"
