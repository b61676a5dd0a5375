#!/usr/bin/python3
"""Prints the page settings of each workbook's first sheet as openpyxl reads
them, one "name value" line each, so that tests can check what an
independent reader sees.

usage: page_settings_dump.py FILE [FILE ...]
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


def dump(path):
    ws = openpyxl.load_workbook(path).worksheets[0]
    m = ws.page_margins
    print("margins", m.left, m.right, m.top, m.bottom, m.header, m.footer)
    s = ws.page_setup
    print("setup", s.paperSize, s.orientation, s.scale, s.fitToWidth, s.fitToHeight)
    print("fitToPage", ws.sheet_properties.pageSetUpPr.fitToPage if ws.sheet_properties.pageSetUpPr else None)
    print("centred", ws.print_options.horizontalCentered, ws.print_options.verticalCentered)
    hf = ws.HeaderFooter
    print("hfmode", hf.differentOddEven, hf.differentFirst)
    for name in ("oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader", "firstFooter"):
        print(name, getattr(ws, name).center.text)
    print("rowBreaks", sorted(b.id for b in ws.row_breaks.brk))
    print("colBreaks", sorted(b.id for b in ws.col_breaks.brk))
    print("merged", sorted(str(r) for r in ws.merged_cells.ranges))
    print("widthBH", ws.column_dimensions["BH"].width)


if __name__ == "__main__":
    sys.exit(dump_each(dump, sys.argv[1:]))
