#!/usr/bin/env python3
"""Renames the data members of the repository to the case .clang-tidy names (MemberName).

Usage: tools/rename-members.py [BUILD] [--fixes FILE]
BUILD defaults to build; configure and build it first (its header links and generated headers).

It runs clang-tidy's readability-identifier-naming check over every translation unit of
BUILD/compile_commands.json, with the rule in .clang-tidy, then applies the renames with
clang-apply-replacements. Then build, test and run tools/format.sh.

- The headers are reached through links under BUILD/include/, so a header's fixes arrive under
  several paths: each is resolved to the real file, and a replacement made by several translation
  units is applied once.
- A member is renamed when it is declared under engine/, app/, game/, bench/ or fuzz/, or in a
  header under tests/ (test files keep their own local structs); only replacements inside the
  repository and outside build folders are applied.
- The new name is the old one with its first letter raised (maxHP -> MaxHP), so that acronyms
  keep their case; snake_case names take clang-tidy's CamelCase.
- clang-tidy 14 does not rename a designated initialiser (`.seed = 3`), an offsetof() argument,
  a use inside a template that is never instantiated, or code under a preprocessor branch that is
  not compiled. The first two are renamed by a second pass over the files, for the renamed names
  only; the rest show up when the tree is built and are fixed by hand. Names clang-tidy refuses
  to fix (a use inside a macro body, a clash with a keyword) are listed on stderr.
- A member whose raised name is that of a method or a type in the same class (`health` beside
  `Health()`) does not compile once renamed: the name is taken when it appears in the body of a
  struct of data only, or, for any other class, anywhere in its file or the header or source of
  the same stem. Such a member takes the name chosen for it in tools/member-names.txt (by file,
  class and old name), at the same places clang-tidy would rename it (clang-tidy 14 gives the
  fix even when the new name clashes). An entry may give the raised name itself where it only
  looked taken (a field of another struct, a scoped enumerator). A member with no entry, or whose
  chosen name is taken in turn, is kept and listed; so is an entry that meets no member while its
  file does not hold its name yet (one whose name is there was applied by an earlier run).
- The second pass goes by name alone, so it leaves a name that some member keeps or that members
  of several classes change to different names (`.name =` for `SceneName` and `Name`): such
  designators are listed and fixed when the build finds them.
"""
import argparse
import functools
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict
from pathlib import Path

import yaml

ROOT = Path(__file__).resolve().parent.parent
OWNED = ("engine", "app", "game", "bench", "fuzz")
MESSAGE = re.compile(r"invalid case style for [\w ]+ '(\w+)'")
LOADER = getattr(yaml, "CSafeLoader", yaml.SafeLoader)
DUMPER = getattr(yaml, "CSafeDumper", yaml.SafeDumper)


def in_repository(path):
    """The path's real file when it is a source file of the repository, else None."""
    real = Path(path).resolve()
    try:
        relative = real.relative_to(ROOT)
    except ValueError:
        return None
    if relative.parts[0].startswith("build") or relative.parts[0].startswith("."):
        return None
    return real


def owned(real):
    """Whether a member declared in this file is ours to rename."""
    parts = real.relative_to(ROOT).parts
    return parts[0] in OWNED or (parts[0] == "tests" and real.suffix == ".h")


def new_name(old, suggested):
    if "_" in old:
        return suggested
    return old[0].upper() + old[1:]


def run_tidy(build, fixes):
    build_root = re.escape(str(Path(build).resolve()))
    header_filter = f"^({re.escape(str(ROOT))}|{build_root})/"
    command = ["run-clang-tidy", "-p", str(build), "-quiet", "-j", os.environ.get("JOBS", "4"),
               "-checks=-*,readability-identifier-naming", f"-header-filter={header_filter}",
               "-export-fixes", str(fixes)]
    result = subprocess.run(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    errors = [line for line in result.stdout.splitlines() if ": error:" in line]
    for line in sorted(set(errors)):
        print("clang-tidy could not compile:", line, file=sys.stderr)


IDENTIFIER = re.compile(r"\b[A-Za-z_]\w*\b")
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)


def names_near(declared, cache):
    """The identifiers of a file and of its header or source of the same stem, comments and strings
    left out: a member whose new name is among them probably meets a method or a type of that name."""
    if declared not in cache:
        names = set()
        for sibling in (declared.with_suffix(".h"), declared.with_suffix(".cpp")):
            if sibling.exists():
                names.update(IDENTIFIER.findall(NOISE.sub(" ", sibling.read_text())))
        cache[declared] = names
    return cache[declared]


@functools.lru_cache(maxsize=None)
def code_of(path):
    """The file's text with comments and strings blanked, offsets kept."""
    return NOISE.sub(lambda m: " " * len(m.group(0)), path.read_text())


def unmatched_brace(text, index, step):
    """The index of the first brace not matched between it and index, walking back (step -1, to an
    opening brace) or on (step 1, to a closing one); the text's first or last index when none."""
    wanted, nesting = ("{", "}") if step < 0 else ("}", "{")
    depth = 0
    while 0 <= index + step < len(text):
        index += step
        if text[index] == nesting:
            depth += 1
        elif text[index] == wanted:
            if depth == 0:
                break
            depth -= 1
    return index


CLASS_HEAD = re.compile(r"\b(?:struct|class|union)\b[^;{}()]*$")
# The last class keyword of the head names the class (`template <class T> class Ref`), and the last
# part of its name (`struct PrefStore::Impl`).
CLASS_NAME = re.compile(r"\b(?:struct|class|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:\w+::)*(\w+)")


def class_around(declared, offset):
    """The name of the class whose body holds a declaration ("-" for an unnamed one), and that
    body when the class holds data only (no base, no member function, no nested scope), else None."""
    text = code_of(declared)
    start = unmatched_brace(text, offset, -1)
    head = CLASS_HEAD.search(text[:start])
    if not head:
        return "-", None
    names = CLASS_NAME.findall(head.group(0))
    name = names[-1] if names else "-"
    if re.search(r"(?<!:):(?!:)", head.group(0)):
        return name, None
    end = unmatched_brace(text, start, 1)
    body = text[start + 1:end]
    flat, nested = body, None
    while nested != flat:
        nested, flat = flat, re.sub(r"\{[^{}]*\}", "", flat)
    if "(" in flat or re.search(r"\b(?:struct|class|union|enum|using|typedef|friend|operator)\b", flat):
        return name, None
    return name, body


TABLE = ROOT / "tools" / "member-names.txt"


def read_table(path):
    """The chosen names of the table: (file, class, old name) -> new name."""
    table = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        if len(fields) != 4:
            sys.exit(f"{path.relative_to(ROOT)}:{number}: expected file, class, old name, new name")
        table[tuple(fields[:3])] = fields[3]
    return table


def collect(fixes, table):
    """The renames (old -> new names) and the replacements of each file, resolved and without
    repeats."""
    content = yaml.load(fixes.read_text(), Loader=LOADER) or {}
    renames = defaultdict(set)
    replacements = defaultdict(set)
    refused = set()
    fixed = set()
    kept = set()
    members = set()
    chosen = set()
    tabled = set()
    cache = {}
    for diagnostic in content.get("Diagnostics", []):
        if diagnostic.get("DiagnosticName") != "readability-identifier-naming":
            continue
        message = diagnostic["DiagnosticMessage"]
        match = MESSAGE.match(message["Message"])
        declared = in_repository(message["FilePath"]) if message["FilePath"] else None
        if not match or declared is None or not owned(declared):
            continue
        old = match.group(1)
        place = (declared, message["FileOffset"])
        if not message.get("Replacements"):
            refused.add((place, message["Message"]))
            continue
        fixed.add(place)
        owner, body = class_around(declared, message["FileOffset"])
        key = (str(declared.relative_to(ROOT)), owner, old)
        raised = new_name(old, message["Replacements"][0]["ReplacementText"])
        new = table.get(key, raised)
        near = set(IDENTIFIER.findall(body)) if body is not None else names_near(declared, cache)
        if key in table:
            chosen.add(key)
        # A table entry that gives the raised name says it only looked taken (a field of another
        # struct, a free function, a scoped enumerator of that name).
        if new in near and not (key in table and new == raised):
            kept.add((key, new, "the table's " if key in table else ""))
            continue
        renames[old].add(new)
        members.add(place)
        if key in table:
            tabled.add(place)
        for replacement in message["Replacements"]:
            real = in_repository(replacement["FilePath"])
            if real is not None:
                replacements[real].add((replacement["Offset"], replacement["Length"], new))
    # A translation unit that sees a use inside a macro body gives no fix for the member: its uses
    # there are renamed by the other units, or not at all when none gave a fix.
    for (path, offset), text in sorted(refused):
        state = "partly renamed" if (path, offset) in fixed else "not renamed"
        print(f"{state}: {path.relative_to(ROOT)}@{offset}: {text}", file=sys.stderr)
    for (path, owner, old), new, whose in sorted(kept):
        print(f"kept: {path} {owner} {old}: {whose}{new} names a method or a type there",
              file=sys.stderr)
    # An entry whose name its file already holds was applied by an earlier run.
    for path, owner, old in sorted(set(table) - chosen):
        declared = ROOT / path
        if not declared.exists() or table[(path, owner, old)] not in names_near(declared, cache):
            print(f"unused: {TABLE.name}: {path} {owner} {old} is no lowerCamel member", file=sys.stderr)
    # The second pass goes by name alone: a name that some member keeps, or that members of
    # several classes leave for different names, is left to the build.
    for (path, owner, old), new, whose in kept:
        renames.pop(old, None)
    for old, news in sorted(renames.items()):
        if len(news) > 1:
            print(f"designators of {old} are left: it becomes {', '.join(sorted(news))}",
                  file=sys.stderr)
    print(f"renamed {len(members)} members, {len(tabled)} of them by {TABLE.name}; kept {len(kept)}")
    return {old: news.pop() for old, news in renames.items() if len(news) == 1}, replacements


def apply(replacements, folder):
    diagnostics = []
    for path, edits in sorted(replacements.items()):
        diagnostics.append({
            "DiagnosticName": "readability-identifier-naming",
            "DiagnosticMessage": {
                "Message": "rename", "FilePath": str(path), "FileOffset": 0,
                "Replacements": [{"FilePath": str(path), "Offset": offset, "Length": length,
                                  "ReplacementText": text} for offset, length, text in sorted(edits)],
            },
            "Level": "Warning", "BuildDirectory": str(ROOT),
        })
    with open(Path(folder) / "renames.yaml", "w") as out:
        yaml.dump({"MainSourceFile": "", "Diagnostics": diagnostics}, out, Dumper=DUMPER)
    subprocess.run(["clang-apply-replacements", str(folder)], check=True)


# `{ .seed = 3 }`, `, .x = 1`: a designated initialiser follows a brace or a comma.
DESIGNATOR = re.compile(r"([{,]\s*\.)([a-z]\w*)(\s*=[^=])")
OFFSETOF = re.compile(r"(offsetof\(\s*(?:\w+::)*(\w+)\s*,\s*)([a-z]\w*)(\s*\))")


def second_pass(renames):
    """Renames designators and offsetof() fields that clang-tidy leaves; returns the files changed.

    A designator of a library's struct that shares a renamed name fails to compile, so it cannot
    pass unseen; offsetof() is renamed only for a type the repository declares (not ImDrawVert)."""
    changed = []
    files = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT, check=True,
                           stdout=subprocess.PIPE, text=True).stdout.split()
    types = set()
    for name in files:
        types.update(re.findall(r"\b(?:struct|class)\s+(\w+)", (ROOT / name).read_text()))
    for name in files:
        path = ROOT / name
        text = path.read_text()
        edited = text
        edited = DESIGNATOR.sub(
            lambda m: m.group(1) + renames.get(m.group(2), m.group(2)) + m.group(3), edited)
        edited = OFFSETOF.sub(
            lambda m: m.group(1) + (renames.get(m.group(3), m.group(3)) if m.group(2) in types
                                    else m.group(3)) + m.group(4), edited)
        if edited != text:
            path.write_text(edited)
            changed.append(name)
    return changed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--fixes", type=Path,
                        help="keep clang-tidy's fixes in this file, or reuse it when it exists")
    args = parser.parse_args()
    build = Path(args.build)
    if not build.is_absolute():
        build = ROOT / build
    if not (build / "compile_commands.json").exists():
        sys.exit(f"{build}/compile_commands.json is missing: configure the build first")
    with tempfile.TemporaryDirectory() as scratch, tempfile.TemporaryDirectory() as folder:
        fixes = args.fixes or Path(scratch) / "tidy.yaml"
        if not fixes.exists():
            run_tidy(build, fixes)
        renames, replacements = collect(fixes, read_table(TABLE))
        apply(replacements, folder)
    changed = second_pass(renames)
    edits = sum(len(edits) for edits in replacements.values())
    print(f"{edits} replacements in {len(replacements)} files; designators or offsetof renamed in"
          f" {len(changed)} files")


if __name__ == "__main__":
    main()
