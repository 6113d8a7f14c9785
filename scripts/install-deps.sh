#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the system.
# Idempotent: packages already present are left as they are.
set -euo pipefail
# The older release lane builds for 32 bits: the multilib compiler, GoogleTest's sources (built
# there for 32 bits) and the i386 OpenBLAS through Debian's multiarch.
# python3 replays the corpus of damaged inputs.
packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libopenblas-openmp-dev pkg-config
          libsuitesparse-dev libsuperlu-dev g++-multilib googletest libopenblas-openmp-dev:i386 python3)
need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ] && [ $need_i386 -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root: sudo bash scripts/install-deps.sh" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ $need_i386 -eq 1 ]; then
  dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
