#!/usr/bin/env bash
# Installs what is needed, builds fendro and runs it on the shipped sample data. The run happens
# in fendro-results/ (made afresh), which then holds the inputs, the results and the LOG file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target programs
rm -rf fendro-results
mkdir fendro-results
cp models/fendro/data/* fendro-results/
cd fendro-results
cmf=$(ls ./*.cmf | head -n 1)
start=$EPOCHREALTIME
status=0
../build/models/fendro/fendro -cmf "$cmf" >terminal.txt 2>&1 || status=$?
end=$EPOCHREALTIME
tail -n 4 terminal.txt
echo "fendro ended with exit code $status in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') seconds; results in fendro-results/"
exit "$status"
