#!/usr/bin/env bash
# Installs what is needed, builds quilma in the older release's lane (32 bits, the older library,
# build tree build-older) and runs it on the shipped sample data. The run happens in
# quilma-results/ (made afresh), which then holds the inputs, the results and the LOG file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-older -DORVANTA_OLDER_RELEASE=ON >/dev/null
cmake --build build-older -j "$(nproc)" --target programs
rm -rf quilma-results
mkdir quilma-results
cp models/quilma/data/* quilma-results/
cd quilma-results
cmf=$(ls ./*.cmf | head -n 1)
start=$EPOCHREALTIME
status=0
../build-older/models/quilma/quilma -cmf "$cmf" >terminal.txt 2>&1 || status=$?
end=$EPOCHREALTIME
tail -n 4 terminal.txt
echo "quilma ended with exit code $status in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') seconds; results in quilma-results/"
exit "$status"
