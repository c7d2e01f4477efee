#!/usr/bin/env bash
# Builds Vellotagger and runs every test: unit tests and end-to-end tests in tmux.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset test
cmake --build --preset test
# The printer tests print through a private CUPS scheduler of their own.
eval "$(scripts/cups-test-daemon.sh start)"
trap 'scripts/cups-test-daemon.sh stop' EXIT
ctest --preset test
