#!/usr/bin/env python3
"""Byte sweep of a preference database through the prefs fuzz harness.

Every byte of SEED is set in turn to 0x00, 0xFF and its value plus one, and each such file is fed to
the harness (build-fuzz/fuzz/fuzz_prefs), in shards run side by side. SQLite itself carries no
coverage in the fuzz build, so the fuzzer's own mutations of a database are blind; the sweep reaches
every header field and every page once. Failing inputs are copied to OUT and the sweep goes on.

usage: tools/prefs-sweep.py [--harness EXE] [--shards N] [--out DIR] SEED
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("seed")
    parser.add_argument("--harness", default="build-fuzz/fuzz/fuzz_prefs")
    parser.add_argument("--shards", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--out", default="fuzz-out/prefs-sweep")
    args = parser.parse_args()

    data = open(args.seed, "rb").read()
    scratch = tempfile.mkdtemp(prefix="quorvel-sweep-", dir="/dev/shm" if os.access("/dev/shm", os.W_OK) else None)
    os.makedirs(args.out, exist_ok=True)
    shards = [os.path.join(scratch, "shard%d" % k) for k in range(args.shards)]
    for s in shards:
        os.makedirs(s)
    count = 0
    for i, old in enumerate(data):
        for new in sorted({0x00, 0xFF, (old + 1) & 0xFF} - {old}):
            mutated = bytearray(data)
            mutated[i] = new
            with open(os.path.join(shards[count % args.shards], "at%06d-%02x" % (i, new)), "wb") as f:
                f.write(mutated)
            count += 1

    env = dict(os.environ, TMPDIR=scratch)
    findings = []
    pending = list(shards)
    while pending:
        runs = [(s, subprocess.Popen([args.harness, "-runs=0", "-close_fd_mask=3",
                                      "-artifact_prefix=%s/" % s + "found-", s],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env))
                for s in pending]
        pending = []
        for s, p in runs:
            if p.wait() == 0:
                continue
            # The harness stopped on an input: keep it, take it out of the shard, and run the shard again.
            for name in os.listdir(s):
                if not name.startswith("found-"):
                    continue
                found = open(os.path.join(s, name), "rb").read()
                os.remove(os.path.join(s, name))
                for candidate in os.listdir(s):
                    path = os.path.join(s, candidate)
                    if not candidate.startswith("found-") and open(path, "rb").read() == found:
                        shutil.copy(path, os.path.join(args.out, candidate + ".sqlite"))
                        findings.append(candidate)
                        os.remove(path)
                        pending.append(s)
                        break
    shutil.rmtree(scratch)
    print("prefs sweep: %d files from %d bytes of %s, %d findings%s" %
          (count, len(data), args.seed, len(findings), (": " + ", ".join(sorted(findings))) if findings else ""))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
