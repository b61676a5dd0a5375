#!/usr/bin/env python3
"""Checks the include layering of the library's sources.

    scripts/check-layering.py [SRC_DIR]

A folder is a directory under src/ holding sources (framework, parts/book,
...). Every #include "folder/file.h" of a source is an edge from its folder
to that folder. The check fails (exit 1, one line per finding) when
src/framework/ includes any other folder, when an element folder (parts/...,
drawing/) includes anything of model/, or when folders include each other,
directly or around a longer circle. Includes of the model's service
interfaces (model/ModelServices.h) are left out: they are the one way into
the models that the element classes take.
"""

import os
import re
import sys

SERVICE_HEADER = "model/ModelServices.h"
BASE_FOLDER = "framework"
MODEL_FOLDER = "model"
ELEMENT_FOLDERS = ("parts", "drawing")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")


def folder_of(path):
    return os.path.dirname(path).replace(os.sep, "/")


def collect_edges(src):
    """{folder: {included folder: first 'file: include' that shows it}}"""
    edges = {}
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            here = folder_of(rel)
            edges.setdefault(here, {})
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if target == SERVICE_HEADER:
                        continue
                    # A name without a folder is beside the including file.
                    there = folder_of(target) if "/" in target else here
                    if there != here:
                        edges[here].setdefault(there, f"{rel}: #include \"{target}\"")
    return edges


def find_circles(edges):
    """Strongly connected groups of more than one folder (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return groups


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    if not os.path.isdir(src):
        print(f"layering: no source folder {src}")
        return 2
    edges = collect_edges(src)
    problems = []
    for there, where in sorted(edges.get(BASE_FOLDER, {}).items()):
        problems.append(f"{BASE_FOLDER}/ includes {there}/ ({where})")
    for here in sorted(edges):
        if here.split("/")[0] in ELEMENT_FOLDERS:
            for there, where in sorted(edges[here].items()):
                if there.split("/")[0] == MODEL_FOLDER:
                    problems.append(f"{here}/ includes {there}/ beside its service interfaces ({where})")
    for group in find_circles(edges):
        lines = [f"  {edges[a][b]}" for a in group for b in group if b in edges.get(a, {})]
        problems.append("folders include each other: " + ", ".join(g + "/" for g in group) + "\n" +
                        "\n".join(lines))
    for p in problems:
        print("layering: " + p)
    if problems:
        return 1
    print(f"layering: {len(edges)} folders, no folder includes one that includes it back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
