#!/usr/bin/env python3
"""Fails when the files of src/ include each other in a circle.

A header and its source files (x.h, x.cpp, x_unix.cpp, x_win.cpp) count as one unit; an edge
goes from a unit to every unit of src/ whose header one of its files includes. Any cycle is
printed, with the includes that close it.
Usage: scripts/check-includes.py [SRC_DIR]   (default src)
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "src"
unit_of = lambda path: re.sub(r"(_win|_unix)?\.(h|cpp|c)$", "", path)
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

edges = {}
for folder, _, files in os.walk(root):
    for name in files:
        if not name.endswith((".h", ".cpp", ".c")):
            continue
        path = os.path.join(folder, name)
        unit = unit_of(os.path.relpath(path, root))
        targets = edges.setdefault(unit, {})
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = include.match(line)
                if m and os.path.exists(os.path.join(root, m.group(1))):
                    target = unit_of(m.group(1))
                    if target != unit:
                        targets.setdefault(target, os.path.relpath(path, root))

# Tarjan's strongly connected components, iteratively.
index, low, on_stack, stack, cycles = {}, {}, set(), [], []
counter = 0
for start in sorted(edges):
    if start in index:
        continue
    work = [(start, iter(sorted(edges.get(start, {}))))]
    index[start] = low[start] = counter
    counter += 1
    stack.append(start)
    on_stack.add(start)
    while work:
        node, children = work[-1]
        child = next(children, None)
        if child is not None:
            if child not in index:
                index[child] = low[child] = counter
                counter += 1
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(edges.get(child, {})))))
            elif child in on_stack:
                low[node] = min(low[node], index[child])
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                cycles.append(sorted(component))

for component in cycles:
    print("include cycle:", " <-> ".join(component), file=sys.stderr)
    for unit in component:
        for target, via in sorted(edges[unit].items()):
            if target in component:
                print(f"  {via} includes {target}.h", file=sys.stderr)
if cycles:
    sys.exit(1)
print(f"check-includes: {len(edges)} units of {root}/, no include cycle")
