#!/usr/bin/env python3
"""Finds cycles among the windowless units: a unit is a .h/.cpp pair (engine/walk.h and
engine/walk.cpp), and it depends on every unit whose header either of its files includes.
Windowless units are the files of a folder's top level (no win32/ folder, no tests, no
test fixtures, no benchmarks). Prints each cycle as a chain and exits 1 when there is one.

usage: unit_cycles.py [SOURCE_DIR] [--all]   (--all: the Windows side's units too)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SKIPPED = {'build', 'tests', 'testing', 'bench', 'tools', 'guide', 'res', 'cmake', 'testlibs'}


def units_of(root, with_windows):
    units = {}
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        parts = [] if relative == '.' else relative.split(os.sep)
        if any(p in SKIPPED or p.startswith('.') for p in parts) or (not with_windows and 'win32' in parts):
            dirs[:] = []
            continue
        for name in files:
            stem, ext = os.path.splitext(name)
            if ext in ('.h', '.cpp') and parts:
                units.setdefault('/'.join(parts + [stem]), []).append(os.path.join(folder, name))
    return units


def dependencies(units):
    edges = {}
    for unit, paths in units.items():
        for path in paths:
            with open(path, encoding='utf-8', errors='replace') as text:
                for line in text:
                    found = INCLUDE.match(line)
                    if found:
                        other = os.path.splitext(found.group(1))[0]
                        if other != unit and other in units:
                            edges.setdefault(unit, set()).add(other)
    return edges


def cycles(units, edges):
    """The strongly connected components of more than one unit (Tarjan), each as a chain."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def strong(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(chain(sorted(component), edges))

    sys.setrecursionlimit(10000)
    for v in sorted(units):
        if v not in index:
            strong(v)
    return found


def chain(component, edges):
    """The shortest closed path from the component's first unit, then every unit of the component."""
    members = set(component)
    start = component[0]
    came = {start: None}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(edges.get(v, ())):
            if w == start:
                path = []
                while v is not None:
                    path.insert(0, v)
                    v = came[v]
                return ' -> '.join(path + [start]) + '  (' + ', '.join(component) + ')'
            if w in members and w not in came:
                came[w] = v
                queue.append(w)
    return ', '.join(component)


def main(argv):
    root = next((a for a in argv if not a.startswith('--')), os.path.join(os.path.dirname(__file__), '..'))
    units = units_of(os.path.abspath(root), '--all' in argv)
    found = cycles(units, dependencies(units))
    for c in found:
        print('unit cycle: ' + c)
    if not found:
        print('no unit cycles among %d units' % len(units))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
