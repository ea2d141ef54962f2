#!/usr/bin/env python3
"""Checks that the committed generated files are what their generators write today.

Every generator below runs again in an empty temporary folder (as if it were the repository root),
and each file it writes must equal, byte for byte, the committed file at the same path. A committed
content file that says "generatedBy" must be written by the generator it names, and every JSON file
a generator writes must say so. Prints each difference and exits 1 when there is one.

A generator named "quorvel <command>" is the game's own program (the navigation bake builds with
the engine): it runs from --quorvel (default: build/app/quorvel of the repository), reading the
repository's assets.

Run from anywhere: python3 tools/content/check_generated.py [--repo DIR] [--quorvel PROGRAM]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

# Every tool that writes committed files, with the arguments that make it write below the folder
# it runs in (as the repository root would be).
GENERATORS = [
    ("tools/content/make_scenes.py", []),
    ("tools/content/make_spawn_patterns.py", []),
    ("tools/balance/make_unit_levels.py", []),
    ("tools/units/make_unit_templates.py", []),
    ("tools/bomb/make_bomb_images.py", []),
    ("tools/sprites/make_sprites.py", []),
    ("tools/sprites/make_tier_cards.py", []),
    ("tools/synth/synth.py", ["--out", "assets/sounds"]),
    ("quorvel bake-nav", []),
]
# Generators that are a command of the game's program rather than a script.
PROGRAM_PREFIX = "quorvel "
# Content files that are JSON whatever their extension says.
JSON_EXTENSIONS = (".json", ".clip", ".controller")


def files_below(folder):
    found = []
    for base, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(base, n), folder) for n in names]
    return sorted(found)


def generator_named(path):
    """The "generatedBy" of a committed JSON file, or None."""
    try:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
    except (OSError, ValueError):
        return None
    return document.get("generatedBy") if isinstance(document, dict) else None


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--repo", default=default_repo, help="the repository root (default: this tool's)")
    parser.add_argument("--quorvel", help="the game's program (default: build/app/quorvel of the repository)")
    options = parser.parse_args(argv)
    repo = os.path.abspath(options.repo)
    program = os.path.abspath(options.quorvel or os.path.join(repo, "build", "app", "quorvel"))

    faults = []
    written_by = {}
    with tempfile.TemporaryDirectory(prefix="quorvel-generated-") as scratch:
        for generator, arguments in GENERATORS:
            out = os.path.join(scratch, generator.replace("/", "_"))
            os.makedirs(os.path.join(out, "docs"))  # the generators that write pages write them here
            if generator.startswith(PROGRAM_PREFIX):
                if not os.access(program, os.X_OK):
                    faults.append(f"{generator}: no program {program} to run it (build it, or name it with --quorvel)")
                    continue
                command = [program, *generator[len(PROGRAM_PREFIX):].split(), *arguments]
            else:
                command = [sys.executable, os.path.join(repo, generator), *arguments]
            environment = dict(os.environ, QUORVEL_ASSETS=os.path.join(repo, "assets"))
            run = subprocess.run(command, cwd=out, env=environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                faults.append(f"{generator} failed ({run.returncode}): {run.stderr.strip()}")
                continue
            for path in files_below(out):
                if path in written_by:
                    faults.append(f"{path}: written by both {written_by[path]} and {generator}")
                written_by[path] = generator
                with open(os.path.join(out, path), "rb") as f:
                    fresh = f.read()
                committed_path = os.path.join(repo, path)
                if not os.path.isfile(committed_path):
                    faults.append(f"{path}: {generator} writes it, but it is not committed")
                    continue
                with open(committed_path, "rb") as f:
                    if f.read() != fresh:
                        faults.append(f"{path}: differs from what {generator} writes; run it and commit")
                if path.endswith(JSON_EXTENSIONS) and generator_named(committed_path) != generator:
                    faults.append(f"{path}: does not say \"generatedBy\": \"{generator}\"")

    for path in files_below(os.path.join(repo, "assets")):
        path = os.path.join("assets", path)
        if not path.endswith(JSON_EXTENSIONS):
            continue
        named = generator_named(os.path.join(repo, path))
        if named is not None and written_by.get(path) != named:
            faults.append(f"{path}: says it is generated by {named}, which does not write it")

    for fault in faults:
        print(fault)
    print(f"{len(written_by)} generated files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
