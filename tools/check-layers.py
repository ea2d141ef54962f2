#!/usr/bin/env python3
"""Holds every #include of the engine, the game and the app to the engine's module line.

Usage: check-layers.py <source root> <engine-modules.txt written by the configuration>

The module file lists the modules bottom first, one a line:
    module: used modules | modules whose internal headers it reads
Refused, each reported as "file:line: reason":
  - a module that uses itself, one above it, or one that is not a module (the line has a cycle);
  - an include under engine/<m>/ of a module that <m> does not use, directly or through the
    modules it uses, or of another module's internal/ header that <m> was not given;
  - a library header (SDL, OpenAL, Bullet, Recast/Detour, SQLite, nlohmann-json, epoxy) in a
    public engine header, or anywhere under game/ or app/;
  - an include of an engine internal/ header under game/ or app/.
Exit status 0 when nothing is refused, 1 otherwise.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY = re.compile(r'^(SDL|AL/|al\.h|alc\.h|bullet/|btBullet|BulletCollision/|LinearMath/|Recast|Detour|'
                     r'recastnavigation/|sqlite3|nlohmann/|epoxy/)')
ENGINE = re.compile(r'^engine/([a-z]+)/(.+)$')


def read_modules(path):
    """The modules in line order, each with the modules it uses and those whose internals it reads."""
    order, uses, internals = [], {}, {}
    for number, line in enumerate(Path(path).read_text().splitlines(), 1):
        if not line.strip():
            continue
        name, _, rest = line.partition(':')
        used, _, inner = rest.partition('|')
        name = name.strip()
        order.append(name)
        uses[name] = used.split()
        internals[name] = inner.split()
    return order, uses, internals


def check_line(order, uses, internals, faults):
    position = {m: i for i, m in enumerate(order)}
    for m in order:
        for used in uses[m] + internals[m]:
            if used not in position:
                faults.append(f'{m}: uses "{used}", which is no engine module')
            elif position[used] >= position[m]:
                faults.append(f'{m}: uses "{used}", which is not below it in the line')


def reachable(uses):
    """Each module with every module it reaches through the ones it uses."""
    closure = {}

    def visit(m, trail):
        if m in closure:
            return closure[m]
        if m in trail:
            return set()  # a cycle; check_line reports it
        seen = set()
        for used in uses.get(m, []):
            seen |= {used} | visit(used, trail | {m})
        closure[m] = seen
        return seen

    for m in uses:
        visit(m, frozenset())
    return closure


def includes(path):
    for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def sources(folder):
    return sorted(p for p in folder.rglob('*') if p.suffix in ('.h', '.cpp') and p.is_file())


def check_engine(root, order, uses, internals, faults):
    closure = reachable(uses)
    for path in sources(root / 'engine'):
        relative = path.relative_to(root)
        module = relative.parts[1]
        if module not in uses:
            faults.append(f'{relative}: in engine/{module}/, which is no engine module')
            continue
        public_header = path.suffix == '.h' and 'internal' not in relative.parts[2:-1]
        for number, kind, name in includes(path):
            where = f'{relative}:{number}'
            if kind == '<':
                if public_header and LIBRARY.match(name):
                    faults.append(f'{where}: the public header includes the library header <{name}>; '
                                  f'move it to engine/{module}/internal/ or keep the library in the source')
                continue
            target = ENGINE.match(name)
            if not target:
                continue
            other, rest = target.groups()
            if other == module:
                if public_header and rest.startswith('internal/'):
                    faults.append(f'{where}: the public header includes the internal header "{name}"')
                continue
            if other not in closure[module]:
                faults.append(f'{where}: engine/{module} includes "{name}", but {module} does not use {other}')
            elif rest.startswith('internal/') and other not in internals[module]:
                faults.append(f'{where}: engine/{module} includes the internal header "{name}" of {other}')


def check_game(root, faults):
    for folder in ('game', 'app'):
        for path in sources(root / folder):
            relative = path.relative_to(root)
            for number, kind, name in includes(path):
                where = f'{relative}:{number}'
                if kind == '<' and LIBRARY.match(name):
                    faults.append(f'{where}: {folder}/ includes the library header <{name}>')
                target = ENGINE.match(name)
                if kind == '"' and target and target.group(2).startswith('internal/'):
                    faults.append(f'{where}: {folder}/ includes the engine internal header "{name}"')


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = Path(sys.argv[1])
    order, uses, internals = read_modules(sys.argv[2])
    faults = []
    check_line(order, uses, internals, faults)
    check_engine(root, order, uses, internals, faults)
    check_game(root, faults)
    for fault in faults:
        print(fault)
    if not faults:
        print(f'{len(order)} engine modules in a line: ' + ' < '.join(order))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
