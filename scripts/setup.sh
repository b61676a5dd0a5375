#!/usr/bin/env bash
# Installs the Debian packages Tabulo needs (when missing), then configures and
# builds one build tree.
#   scripts/setup.sh [--deps-only] [BUILD_DIR] [extra cmake args...]
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  zlib1g-dev libminizip-dev libpugixml-dev nettle-dev libgsf-1-dev
  libicu-dev libfreetype-dev libfontconfig-dev libcups2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3-openpyxl libreoffice-calc-nogui
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "setup: please install these Debian packages first (as root):"
    echo "  apt-get install ${missing[*]}"
    exit 1
  fi
fi

if [ "${1:-}" = "--deps-only" ]; then exit 0; fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
