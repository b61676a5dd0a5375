#!/usr/bin/python3
"""Prints what openpyxl reads of the first sheet's layout after row and
column edits: cells, merged ranges, column ranges, row heights, manual
breaks and hyperlinks, one "name value" line each.

usage: row_column_dump.py FILE [FILE ...]
Each file's lines are preceded by "== FILE"; a file openpyxl cannot open
prints "!! ERROR <message>" and makes the exit status 1.
"""
import os
import sys
import warnings

warnings.simplefilter("ignore")

import openpyxl  # noqa: E402

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from xlsx_dump import dump_each  # noqa: E402
from openpyxl.cell.cell import MergedCell  # noqa: E402
from openpyxl.utils import get_column_letter  # noqa: E402


def dump(path):
    ws = openpyxl.load_workbook(path).worksheets[0]
    # The stored cells only: the used range of a sheet that reaches the last
    # row and column is the whole grid.
    cells, links = [], []
    for (_, _), c in sorted(ws._cells.items()):
        if isinstance(c, MergedCell):
            continue
        if c.value is not None:
            cells.append("%s=%s" % (c.coordinate, c.value))
        elif c.has_style:
            cells.append("%s=-" % c.coordinate)
        if c.hyperlink is not None:
            links.append(c.coordinate)
    print("cells", " ".join(cells))
    merged = sorted(ws.merged_cells.ranges, key=lambda r: (r.min_row, r.min_col))
    print("merged", " ".join(str(r) for r in merged))
    cols = []
    for d in sorted(ws.column_dimensions.values(), key=lambda d: d.min or 0):
        if d.min is None:
            continue
        cols.append("%s:%s %g %s" % (get_column_letter(d.min), get_column_letter(d.max), d.width, d.number_format))
    print("cols", "|".join(cols))
    rows = ["%d:%g" % (i, d.height) for i, d in sorted(ws.row_dimensions.items()) if d.height is not None]
    print("rows", " ".join(rows))
    print("breaks", sorted(b.id for b in ws.row_breaks.brk), sorted(b.id for b in ws.col_breaks.brk))
    print("links", " ".join(links))


if __name__ == "__main__":
    sys.exit(dump_each(dump, sys.argv[1:]))
