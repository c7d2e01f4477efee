#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package CPack makes of the build: the libraries and the font it depends on, every
# file where a Debian system has it, and the program unpacked from it printing the test label
# to a PDF with the pages module from the package's folder.
# Usage: tests/package/deb_test.sh BUILD-DIR PREFIX MODULEDIR   (MODULEDIR relative to PREFIX)
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD-DIR PREFIX MODULEDIR}")
prefix=${2:?usage: $0 BUILD-DIR PREFIX MODULEDIR}
moduledir=${3:?usage: $0 BUILD-DIR PREFIX MODULEDIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/vellotagger-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
debs=("$work"/out/vellotagger_*.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: cpack made no .deb: $(ls "$work/out")" >&2; exit 1; }
deb=${debs[0]}

depends=$(dpkg-deb --field "$deb" Depends)
for package in libc6 libstdc++6 libtinfo6 libcups2 libcairo2 libpango-1.0-0 libpangocairo-1.0-0 \
  libxml2 fonts-dejavu-core; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends has no $package: $depends"
done
recommends=$(dpkg-deb --field "$deb" Recommends)
[[ $recommends == *fonts-noto-core* ]] || fail "Recommends has no fonts-noto-core: $recommends"
[[ $(dpkg-deb --field "$deb" Package) == vellotagger ]] || fail "the package is not vellotagger"

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's#^\./#/#')
for file in "$prefix/bin/vellotagger" "$prefix/$moduledir/libvellotagger-printing.so" \
  "$prefix/$moduledir/libvellotagger-pages.so" "$prefix/share/doc/vellotagger/copyright" \
  "$prefix/share/bash-completion/completions/vellotagger"; do
  grep -qxF "$file" <<<"$contents" || fail "the package has no $file"
done
grep -qE "^$prefix/share/man/man1/vellotagger\.1(\.gz)?$" <<<"$contents" ||
  fail "the package has no man page"

dpkg-deb --extract "$deb" "$work/root"
mkdir "$work/run"
if ! (cd "$work/run" && env -i PATH=/usr/bin:/bin HOME="$work/run" \
  "$work/root$prefix/bin/vellotagger" --test --output t.pdf >/dev/null 2>"$work/errors"); then
  fail "the unpacked program did not print the test label: $(cat "$work/errors")"
elif [[ $(head -c 5 "$work/run/t.pdf") != %PDF- ]]; then
  fail "the unpacked program's t.pdf is no PDF"
fi

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "$(basename "$deb"): Depends: $depends"
