#!/usr/bin/env bash
# Runs a test preset's tests with the private CUPS scheduler the printer tests need, then says
# how many tests were skipped and why. A skipped test fails the run, because a check that did
# not run proves nothing; the one exception is a test whose reason starts with "needs root"
# in a run that is not root's.
# Usage: scripts/run-ctest.sh PRESET [CTEST-OPTIONS...]   (after the preset is built)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: $0 PRESET [CTEST-OPTIONS...]}
shift

if ! exports=$(scripts/cups-test-daemon.sh start); then
  echo "$0: the printer tests need the private CUPS scheduler, and it did not start" >&2
  exit 1
fi
eval "$exports"
report=$(mktemp "${TMPDIR:-/tmp}/vellotagger-junit.XXXXXX")
trap 'scripts/cups-test-daemon.sh stop; rm -f "$report"' EXIT

# tmux runs the end-to-end tests' commands through $SHELL, which for some users is nologin or
# a shell that is not POSIX.
export SHELL=/bin/sh
status=0
ctest --preset "$preset" --output-junit "$report" "$@" || status=$?

# One line per skipped test, "name<TAB>reason", from ctest's JUnit report. GoogleTest writes
# "FILE:LINE: Skipped" and the GTEST_SKIP() message on the line after it.
skips=$(awk '
  function text(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
    gsub(/&amp;/, "\\&", s)
    return s
  }
  /<testcase / {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); sub(/  # GetParam.*/, "", name)
    skipped = 0; reason = ""; next_is_reason = 0
  }
  /<skipped / { skipped = 1; if ($0 ~ /message="Disabled"/) reason = "disabled" }
  next_is_reason { reason = text($0); next_is_reason = 0 }
  skipped && reason == "" && /: Skipped$/ { next_is_reason = 1 }
  /<\/testcase>/ && skipped { print text(name) "\t" (reason == "" ? "no reason given" : reason) }
' "$report")

allowed=()
refused=()
while IFS=$'\t' read -r name reason; do
  [[ -n "$name" ]] || continue
  if [[ $(id -u) -ne 0 && "$reason" == "needs root"* ]]; then
    allowed+=("$name: $reason")
  else
    refused+=("$name: $reason")
  fi
done <<<"$skips"

total=$(grep -c '<testcase ' "$report" || true)
skipped=$((${#allowed[@]} + ${#refused[@]}))
echo "Skipped: $skipped of $total tests."
if ((${#allowed[@]} > 0)); then
  echo "  needing root, in a run that is not root's (as root they run too): ${#allowed[@]}"
  printf '    %s\n' "${allowed[@]}"
fi
if ((${#refused[@]} > 0)); then
  echo "  that should have run, so each counts as a failure: ${#refused[@]}"
  printf '    %s\n' "${refused[@]}"
  ((status != 0)) || status=1
fi
((status == 0)) || echo "$0: the tests of the $preset preset FAILED" >&2
exit "$status"
