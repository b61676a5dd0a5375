#!/usr/bin/python3
"""Prints a workbook's sheet names and cell values, one line each, so that
tests can compare what an independent reader (openpyxl) sees in two files.

usage: xlsx_dump.py FILE [FILE ...]
Each file's dump is preceded by a line "== FILE". A file that openpyxl cannot
open prints "!! ERROR <message>" and makes the exit status 1.
"""
import sys
import warnings

warnings.simplefilter("ignore")

import openpyxl  # noqa: E402


def dump(path):
    wb = openpyxl.load_workbook(path, data_only=False, keep_links=False)
    for ws in wb.worksheets:
        print("sheet", ws.title)
        # Walk the stored cells only: iterating the used range of a sheet that
        # touches XFD1048576 would visit every cell of the grid.
        for (_, _), c in sorted(ws._cells.items()):
            if c.value is not None:
                print(" ", c.coordinate, type(c.value).__name__, repr(c.value))
    for ws in getattr(wb, "chartsheets", []):
        print("chartsheet", ws.title)


def dump_each(dump_one, paths):
    """Calls dump_one for each path after its "== PATH" line; a file that
    cannot be read prints "!! ERROR <message>". Answers the exit status."""
    status = 0
    for path in paths:
        print("==", path)
        try:
            dump_one(path)
        except Exception as e:  # report, go on with the next file
            print("!! ERROR", type(e).__name__, str(e).splitlines()[0] if str(e) else "")
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(dump_each(dump, sys.argv[1:]))
