#!/usr/bin/env bash
# Builds Tabulo and runs its main job on a built-in example.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh" "$here/build"
out="$here/out"
mkdir -p "$out"
if [ -x "$here/build/tabulo-xmlrewrite" ]; then
  "$here/build/tabulo-xmlrewrite" "$out/sheet1.xml"
fi
