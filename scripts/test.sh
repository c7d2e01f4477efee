#!/usr/bin/env bash
# Builds Vellotagger and runs every test: unit tests and end-to-end tests in tmux.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset release
cmake --build --preset release
ctest --preset release
