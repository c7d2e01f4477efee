#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test preset's tests with the private CUPS scheduler the printer tests need, then says
# how many tests were skipped and why. A skipped test fails the run, because a check that did
# not run proves nothing; the one exception is a test whose reason starts with "needs root"
# in a run that is not root's.
# Usage: scripts/run-ctest.sh PRESET [CTEST-OPTIONS...]   (after the preset is built)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: $0 PRESET [CTEST-OPTIONS...]}
shift

# As root, the permission tests run steps as an unprivileged user that the run adds and
# removes. Its name is the run's own, so that two runs side by side keep theirs; the tries
# outlast another run's hold on the user database.
test_user=
add_test_user() {
  local name
  for _ in 1 2 3 4 5; do
    name=vt-test-$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')
    if useradd --system --no-create-home --shell /usr/sbin/nologin "$name" >/dev/null 2>&1; then
      test_user=$name
      return 0
    fi
    sleep 1
  done
  return 1
}
remove_test_user() {
  for _ in 1 2 3 4 5; do
    userdel --force "$test_user" >/dev/null 2>&1 || true
    getent passwd "$test_user" >/dev/null || return 0
    sleep 1
  done
  echo "$0: could not remove the test user $test_user" >&2
}

# What the run set up, undone as it ends, however it ends.
report=
cups_started=
clean_up() {
  [[ -z $test_user ]] || remove_test_user
  [[ -z $cups_started ]] || scripts/cups-test-daemon.sh stop
  [[ -z $report ]] || rm -f "$report"
}
trap clean_up EXIT

if ! exports=$(scripts/cups-test-daemon.sh start); then
  echo "$0: the printer tests need the private CUPS scheduler, and it did not start" >&2
  exit 1
fi
eval "$exports"
cups_started=1
report=$(mktemp "${TMPDIR:-/tmp}/vellotagger-junit.XXXXXX")

if [[ $(id -u) -eq 0 ]]; then
  if add_test_user; then
    export VELLOTAGGER_TEST_USER=$test_user
  else
    echo "$0: could not add a user for the permission tests" >&2
  fi
fi

# tmux runs the end-to-end tests' commands through $SHELL, which for some users is nologin or
# a shell that is not POSIX.
export SHELL=/bin/sh
# Most tests wait (for the program, tmux, the scheduler) rather than compute, so the run
# takes a test per processor and never fewer than the preset's 8. CTEST_PARALLEL_LEVEL or a
# -j of the caller's own decides instead.
processors=$(nproc)
jobs=${CTEST_PARALLEL_LEVEL:-$((processors > 8 ? processors : 8))}
status=0
ctest --preset "$preset" -j "$jobs" --output-junit "$report" "$@" || status=$?

# One line per skipped test, "name<TAB>reason", from ctest's JUnit report. GoogleTest writes
# "FILE:LINE: Skipped" and the GTEST_SKIP() message on the line after it.
skips=$(awk '
  function text(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
    gsub(/&amp;/, "\\&", s)
    return s
  }
  /<testcase / {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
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
