#!/usr/bin/env bash
# Lists every include in library/ that goes from a folder to a folder of a higher layer, and fails
# if there is one. The layers, lowest first:
#   0 platform
#   1 utilities, messages, manual (one layer: they use each other)
#   2 headerarray
#   3 text
#   4 sparse
#   5 the run's subsystems: every other library folder (cmdfile, statements, tables, closure,
#     parser, results, solve, multistep, servants, ...)
#   6 program
#   7 models and tools (above the library; nothing in library/ includes them)
# library/older, the older release's routines, may be included from any layer; its own includes
# are not checked.
# Usage: scripts/check-layers.sh [source root]   (default: the root of this checkout)
set -euo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

layer_of() {
  case $1 in
    platform) echo 0 ;;
    utilities | messages | manual) echo 1 ;;
    headerarray) echo 2 ;;
    text) echo 3 ;;
    sparse) echo 4 ;;
    program) echo 6 ;;
    models | tools) echo 7 ;;
    *) echo 5 ;;
  esac
}

violations=0
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  lineno=${rest%%:*}
  text=${rest#*:}
  from=${file#library/}
  from=${from%%/*}
  [[ $from == older ]] && continue
  to=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([A-Za-z0-9_]+)\/.*/\1/' <<<"$text")
  [[ $to == older ]] && continue
  # A folder that is not one of the library's (or models/tools) is not ours: gen/, support/ ...
  if [[ ! -d library/$to && $to != models && $to != tools ]]; then continue; fi
  if (($(layer_of "$to") > $(layer_of "$from"))); then
    echo "$file:$lineno: $from (layer $(layer_of "$from")) includes $to (layer $(layer_of "$to")): $text"
    violations=$((violations + 1))
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z0-9_]+/' library \
           --include='*.h' --include='*.cpp' --include='*.inc' | sort -t: -k1,1 -k2,2n)

if ((violations > 0)); then
  echo "$violations include(s) into a higher layer"
  exit 1
fi
echo "layers: no include into a higher layer"
