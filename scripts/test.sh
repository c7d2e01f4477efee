#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vellotagger with its tests and runs every one: unit tests and end-to-end tests in tmux.
# The run fails when a test fails or is skipped, unless it is skipped because it needs root
# and the run is not root's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset test
cmake --build --preset test
scripts/run-ctest.sh test
