#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian package on a fresh Debian 12: makes a minimal root with debootstrap from
# the Debian mirror this machine's apt uses, installs the .deb there with apt-get (which
# brings its dependencies, and no recommended package), and runs `vellotagger --version` and
# `vellotagger --test --output /tmp/t.pdf` in it. Takes minutes; not part of the test run.
# Needs root. The root is removed afterwards.
# Usage: scripts/check-package.sh [PACKAGE.deb]   (default: what scripts/package.sh builds)
#        MIRROR=URL scripts/check-package.sh      (another mirror)
set -euo pipefail
cd "$(dirname "$0")/.."
readonly suite=bookworm

if [[ $(id -u) -ne 0 ]]; then
  echo "$0: debootstrap and chroot need root" >&2
  exit 1
fi

# The first URI of the sources that give the suite, in one-line or deb822 form.
apt_mirror() {
  local list
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] || continue
    sed -E 's/\[[^]]*\]//' "$list" | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2; exit }'
  done
  for list in /etc/apt/sources.list.d/*.sources; do
    [[ -f $list ]] || continue
    awk -v suite="$suite" 'BEGIN { RS = "" }
      {
        uri = ""; suites = ""; types = ""
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^URIs:/) { split(substr(lines[i], 6), uris, " "); uri = uris[1] }
          if (lines[i] ~ /^Suites:/) suites = " " substr(lines[i], 8) " "
          if (lines[i] ~ /^Types:/) types = lines[i] " "
        }
        if (types ~ / deb / && index(suites, " " suite " ") && uri != "") { print uri; exit }
      }' "$list"
  done
}

mirror=${MIRROR:-$(apt_mirror | head -n 1)}
if [[ -z $mirror ]]; then
  echo "$0: no source for $suite in /etc/apt/sources.list*; give one as MIRROR=URL" >&2
  exit 1
fi

if ! command -v debootstrap >/dev/null; then
  echo "== installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

if [[ $# -gt 0 ]]; then
  deb=$(realpath "$1")
else
  echo "== building the package (scripts/package.sh)"
  mkdir -p build
  scripts/package.sh >build/package.log 2>&1 || { tail -n 20 build/package.log >&2; exit 1; }
  deb=$(realpath build/package/vellotagger_*.deb)
fi
echo "== package: $(basename "$deb")"
echo "Depends: $(dpkg-deb --field "$deb" Depends)"

mkdir -p build
root=$(mktemp -d "$PWD/build/debian-12-root.XXXXXX")
chmod 755 "$root" # apt's download user, _apt, reads the root's folders
cleanup() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
  if grep -qF " $root/" /proc/mounts; then
    echo "$0: $root still has mounts; left as it is" >&2
    return
  fi
  rm -rf "$root"
}
trap cleanup EXIT

echo "== debootstrap --variant=minbase $suite from $mirror"
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1; then
  tail -n 20 "$root.log" >&2
  echo "$0: debootstrap failed; its log: $root.log" >&2
  exit 1
fi
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
chmod 644 "$root/tmp/$(basename "$deb")"

# A command in the new root, in the environment a user's shell there would have.
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== apt-get install /tmp/$(basename "$deb")"
in_root apt-get update -qq
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >"$root/tmp/apt.log" 2>&1 ||
  { cat "$root/tmp/apt.log" >&2; exit 1; }
grep '^Setting up ' "$root/tmp/apt.log" | sed 's/^/   /'

echo "== dpkg -L vellotagger"
in_root dpkg -L vellotagger | while read -r file; do
  [[ -d $root$file ]] || echo "   $file"
done

echo "== vellotagger --version"
in_root vellotagger --version

echo "== vellotagger --test --output /tmp/t.pdf"
status=0
in_root sh -c 'cd /tmp && vellotagger --test --output /tmp/t.pdf' || status=$?
echo "exit status $status"
if ((status != 0)); then
  echo "$0: the test label did not print" >&2
  exit 1
fi
if [[ $(head -c 5 "$root/tmp/t.pdf") != %PDF- ]]; then
  echo "$0: /tmp/t.pdf is no PDF" >&2
  exit 1
fi
echo "/tmp/t.pdf: $(stat -c %s "$root/tmp/t.pdf") bytes, $(head -c 8 "$root/tmp/t.pdf")"
if command -v pdfinfo >/dev/null; then
  pdfinfo "$root/tmp/t.pdf" | grep -E '^(Pages|Page size):' | sed 's/^/   /'
fi
echo "== the package installs and runs on a fresh Debian 12"
