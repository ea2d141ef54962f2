#!/usr/bin/env python3
"""Draws the engine's module graph as text from the build's own target dependencies.

Usage:
    cmake -S . -B /tmp/quorvel-graph --graphviz=/tmp/quorvel-graph/targets.dot
    tools/module-graph.py /tmp/quorvel-graph/targets.dot > docs/module-graph.txt

Reads the graph CMake writes (one node per target, one edge per link) and prints, top module
first, each engine module with the modules it links and the modules whose internal headers it
links, then the order that the links give (each module after everything it links). Exits with 1,
naming them, when the links among the modules make a cycle.
"""
import re
import sys

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')
MODULE = re.compile(r'^quorvel_([a-z]+?)(_internal)?$')
NOT_MODULES = {'engine', 'game', 'tests', 'bench', 'recast', 'fuzz_targets'}


def read(path):
    names, edges = {}, []
    with open(path) as f:
        for line in f:
            if m := NODE.match(line):
                names[m.group(1)] = m.group(2)
            elif m := EDGE.match(line):
                edges.append((m.group(1), m.group(2)))
    return names, edges


def module_of(label):
    m = MODULE.match(label)
    if not m or m.group(1) in NOT_MODULES:
        return None, False
    return m.group(1), bool(m.group(2))


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    names, edges = read(sys.argv[1])
    links, internals = {}, {}
    for label in names.values():
        module, internal = module_of(label)
        if module and not internal:
            links.setdefault(module, set())
            internals.setdefault(module, set())
    for a, b in edges:
        source, source_internal = module_of(names[a])
        target, target_internal = module_of(names[b])
        if not source or source_internal or not target or target == source:
            continue
        (internals if target_internal else links)[source].add(target)

    # Each module after every module it links: the order the build itself gives.
    order, placed = [], set()
    while len(order) < len(links):
        ready = sorted(m for m in links if m not in placed and (links[m] | internals[m]) <= placed)
        if not ready:
            stuck = sorted(m for m in links if m not in placed)
            print('the engine modules link in a cycle among: ' + ', '.join(stuck), file=sys.stderr)
            return 1
        order.extend(ready)
        placed.update(ready)

    depth = {}
    for m in order:
        depth[m] = 1 + max((depth[d] for d in links[m] | internals[m]), default=-1)
    width = max(len(m) for m in order)
    print('Engine modules and the modules each links (cmake --graphviz), top first.')
    print('Level 0 uses no other module; every link goes to a lower level, so there is no cycle.')
    print()
    for m in sorted(order, key=lambda m: (-depth[m], order.index(m))):
        used = ' '.join(sorted(links[m], key=lambda d: (-depth[d], d))) or '-'
        line = f'{depth[m]:2}  {m:<{width}}  -> {used}'
        if internals[m]:
            line += '   (internal headers of: ' + ' '.join(sorted(internals[m])) + ')'
        print(line)
    return 0


if __name__ == '__main__':
    sys.exit(main())
