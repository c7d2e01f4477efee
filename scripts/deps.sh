#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages a step needs when they are missing.
# Usage: scripts/deps.sh build|test|package
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libncurses-dev libcups2-dev libcairo2-dev libxml2-dev
  libpaper-dev libunistring-dev libpango1.0-dev libchafa-dev fonts-dejavu-core)
test_packages=("${build_packages[@]}" libgtest-dev libgmock-dev tmux cups-daemon cups-client
  cups-ipp-utils cups-filters poppler-utils qpdf locales clang libclang-rt-14-dev glabels-data
  dpkg-dev fonts-lohit-deva fonts-droid-fallback librsvg2-bin ghostscript)
# dpkg-shlibdeps, which finds the packages of the libraries the program links.
package_packages=("${build_packages[@]}" dpkg-dev)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  *) echo "usage: $0 build|test|package" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "$0: Debian packages are missing; install them as root:" >&2
  echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Installing cups-daemon must not start the system's print scheduler; the tests run their own.
policy=/usr/sbin/policy-rc.d
made_policy=false
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod 755 "$policy" && made_policy=true
fi
trap '$made_policy && rm -f "$policy"' EXIT
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
