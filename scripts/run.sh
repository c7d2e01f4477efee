#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Vellotagger and starts it in this terminal; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target vellotagger >/dev/null
exec build/release/vellotagger "$@"
