#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package: the release build configured for the prefix /usr (the `package`
# preset, in build/package), then CPack's .deb beside it, and says what it holds.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
rm -f build/package/vellotagger_*.deb
cmake --workflow --preset package
deb=$(ls build/package/vellotagger_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends Suggests
dpkg-deb --contents "$deb" | awk '{print $NF}'
echo "$deb"
