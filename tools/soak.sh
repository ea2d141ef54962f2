#!/usr/bin/env bash
# Soak: plays levels 1-10 and then 1-100 in one process each with the given build's quorvel
# (default: the sanitizer build) and prints the peak resident memory of both runs. The sanitizer
# build also reports any leak or finding at exit and fails the run.
set -euo pipefail
bin="${1:-build-san/app/quorvel}"
# No quarantine: freed memory goes back at once, so the peak resident memory means what it says.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for levels in 1-10 1-100; do
  echo "== quorvel sim --levels $levels"
  "$bin" sim --levels "$levels" --seed 1
done
