#!/usr/bin/env bash
# The README's steps as a new user takes them, in its order, on a fresh copy of the sources: the
# run script, then the install under a prefix of one's own. The install must find every program
# the run script built, and the installed programs, run from another folder, name the manual
# index installed with them (not one under the prefix of the configure).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "test-readme: $*" >&2
  exit 1
}

# The sources as a clone has them (no build trees, no results).
mkdir "$work/src"
(cd "$src" && git ls-files -z | xargs -0 cp --parents -t "$work/src")
cd "$work/src"

# Run: the tariff cut.
bash scripts/run-nolvar.sh >"$work/run-nolvar.txt" 2>&1 || {
  tail -n 30 "$work/run-nolvar.txt"
  fail "scripts/run-nolvar.sh failed"
}

# Install, right after it.
prefix="$work/prefix"
cmake --install build --prefix "$prefix" >"$work/install.txt" 2>&1 || {
  cat "$work/install.txt"
  fail "cmake --install build --prefix DIR failed after scripts/run-nolvar.sh"
}
for f in bin/nolvar bin/nolvar.axs bin/nolvar.axt bin/fendro bin/fendro.axs bin/fendro.axt \
         share/orvanta/ovmanual.htm; do
  [ -e "$prefix/$f" ] || fail "the install did not put $f under the prefix"
done

# The installed fendro from a folder of its own: its sample run, then a refused extra statement,
# whose reference into the manual is followed (OVDIR's index being of another date) by the
# address of the programs' own index.
mkdir "$work/run" "$work/pkg"
cp models/fendro/data/* "$work/run/"
cd "$work/run"
"$prefix/bin/fendro" -cmf fendro.cmf >terminal.txt 2>&1 || fail "the installed fendro's sample run failed"
[ -s fendro_out.har ] || fail "the installed fendro wrote no fendro_out.har"
printf '%s\n' '<html><pre>' '<!-- BeginHelpIDs -->' '   1  20200101  20  12  70' \
  'ovd2.3.1            10.9        SET statements' '<!-- EndHelpIDs -->' '</pre></html>' \
  >"$work/pkg/ovmanual.htm"
{ cat fendro.cmf; echo 'xset (intertemporal) T size 10 ;'; } >x.cmf
status=0
OVDIR="$work/pkg" "$prefix/bin/fendro" -cmf x.cmf >refused.txt 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the refused statement ended with exit code $status"
grep -qxF "     file://$prefix/share/orvanta/ovmanual.htm." refused.txt || {
  grep -A1 "Download the appropriate version" refused.txt >&2 || true
  fail "the installed fendro does not name its own manual index"
}
echo "test-readme: the README's run and install steps work in order"
