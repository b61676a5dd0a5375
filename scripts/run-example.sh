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
# Load a real workbook, read every part the library models into its element
# tree and write it back (--rewrite), save the package, then show what an
# independent reader (openpyxl) sees in the copy.
fixture="$here/../shared/fixtures/various/rich_text_stress.xlsx"
if [ -x "$here/build/tabulo-roundtrip" ] && [ -f "$fixture" ]; then
  "$here/build/tabulo-roundtrip" --rewrite "$fixture" "$out/roundtrip.xlsx"
  if [ -x /usr/bin/python3 ]; then
    /usr/bin/python3 "$here/tests/support/xlsx_dump.py" "$out/roundtrip.xlsx"
  fi
fi
