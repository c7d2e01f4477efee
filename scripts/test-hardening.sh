#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Hardening checks: every unit and end-to-end test under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each libFuzzer target for a short while.
# FUZZ_SECONDS sets how long each fuzzer runs (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

cmake --preset sanitize
cmake --build --preset sanitize
# With the printer tests' private CUPS scheduler; a skipped test fails as in scripts/test.sh.
scripts/run-ctest.sh sanitize

cmake --preset fuzz
cmake --build --preset fuzz
seconds=${FUZZ_SECONDS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" _fuzzer.cpp)
  seeds=fuzz/corpus/$name
  [[ -d $seeds ]] || { echo "$0: $seeds is missing" >&2; exit 1; }
  mkdir -p "$work/$name"
  echo "== fuzzing $name for ${seconds}s"
  # New inputs go to the scratch corpus; a crash input stays in build/fuzz for a look.
  if ! "build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/$name-" "$work/$name" "$seeds" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log"
    echo "$0: the $name fuzzer found a fault; its input is in build/fuzz/$name-*" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$work/$name.log" || true
done
