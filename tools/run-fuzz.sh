#!/usr/bin/env bash
# Runs every libFuzzer harness of a fuzz build for a number of seconds each, all at once, from the
# committed seed corpus (fuzz/corpus/<harness>/) with its dictionary (fuzz/dict/<harness>.dict).
# New corpus entries and crash inputs go to fuzz-out/<harness>/; a summary is printed at the end.
# Usage: tools/run-fuzz.sh BUILD_DIR [SECONDS] [HARNESS...]
# Exits non-zero when a harness found a fault: keep its input in tests/data/fuzz/<harness>/ and fix it.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/run-fuzz.sh BUILD_DIR [SECONDS] [HARNESS...]}
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(settings scene template asset controller model clip prefs sound input)

# The harnesses write their inputs to scratch folders; in memory, the preference store's synchronous
# commits cost nothing and the prefs harness runs many times faster.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

pids=()
for h in "${harnesses[@]}"; do
  exe="$build/fuzz/fuzz_$h"
  [ -x "$exe" ] || { echo "quorvel fuzz: $exe is not built" >&2; exit 2; }
  out="fuzz-out/$h"
  mkdir -p "$out/corpus"
  dict=()
  [ -f "fuzz/dict/$h.dict" ] && dict=(-dict="fuzz/dict/$h.dict")
  # Refusals are reported on stderr by design; close_fd_mask keeps them out of the log, while
  # libFuzzer's own lines and sanitizer reports still reach it.
  "$exe" -max_total_time="$seconds" -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$out/" "${dict[@]}" "$out/corpus" "fuzz/corpus/$h" > "$out/log.txt" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!harnesses[@]}"; do
  wait "${pids[$i]}" || failed=1
done

printf '%-10s %10s %8s %8s %8s %s\n' harness seconds runs cov corpus findings
for h in "${harnesses[@]}"; do
  log="fuzz-out/$h/log.txt"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  corp=$(grep -o 'corp: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  findings=$(find "fuzz-out/$h" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-10s %10s %8s %8s %8s %s\n' "$h" "${took:-?}" "${runs:-?}" "${cov:-?}" "${corp:-?}" "$findings"
done
if [ $failed -ne 0 ]; then
  echo "quorvel fuzz: a harness stopped on a finding; see fuzz-out/<harness>/log.txt and its crash-* file" >&2
  exit 1
fi
