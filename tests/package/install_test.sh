#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build installed under a prefix of its own: every file where the install's folders put
# it, and the installed program printing the test label to a PDF with the pages module from
# its installed folder, there and after the whole tree is moved; without that module, the
# program says so.
# Usage: tests/package/install_test.sh BUILD-DIR SOURCE-DIR BINDIR MODULEDIR MANDIR DOCDIR
#        DATADIR   (the folders relative to the prefix, as GNUInstallDirs gives them)
set -euo pipefail
build=${1:?usage: $0 BUILD-DIR SOURCE-DIR BINDIR MODULEDIR MANDIR DOCDIR DATADIR}
source_dir=$2 bindir=$3 moduledir=$4 mandir=$5 docdir=$6 datadir=$7
work=$(mktemp -d "${TMPDIR:-/tmp}/vellotagger-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }

for file in "$bindir/vellotagger" "$moduledir/libvellotagger-printing.so" \
  "$moduledir/libvellotagger-pages.so" "$mandir/man1/vellotagger.1" "$docdir/copyright" \
  "$datadir/bash-completion/completions/vellotagger"; do
  [[ -f $prefix/$file ]] || fail "not installed: $file"
done
cmp -s "$source_dir/LICENSE" "$prefix/$docdir/copyright" || fail "$docdir/copyright is not LICENSE"
[[ -x $prefix/$bindir/vellotagger ]] || fail "the program is not executable"

# The installed program alone, from a folder of its own, without the printers of this machine.
run() {
  local program=$1
  shift
  (cd "$work/run" && env -i PATH=/usr/bin:/bin HOME="$work/run" VELLOTAGGER_LPT1= \
    VELLOTAGGER_LPT2= VELLOTAGGER_LPT3= "$program" "$@" >"$work/out" 2>"$work/errors")
}
mkdir -p "$work/run"
expect_test_label() {
  local program=$1 where=$2
  rm -f "$work/run/t.pdf"
  if ! run "$program" --test --output t.pdf; then
    fail "$where: --test --output failed: $(cat "$work/errors")"
  elif [[ $(head -c 5 "$work/run/t.pdf" 2>/dev/null) != %PDF- ]]; then
    fail "$where: t.pdf is no PDF"
  fi
}

run "$prefix/$bindir/vellotagger" --version || fail "--version failed"
[[ $(head -n 1 "$work/out") == "vellotagger "* ]] || fail "--version printed: $(cat "$work/out")"
expect_test_label "$prefix/$bindir/vellotagger" "installed"

moved=$work/moved
mv "$prefix" "$moved"
expect_test_label "$moved/$bindir/vellotagger" "the installed tree moved"

rm "$moved/$moduledir/libvellotagger-pages.so"
if run "$moved/$bindir/vellotagger" --test --output t.pdf; then
  fail "printed without the installed pages module"
fi
grep -q "the pages module libvellotagger-pages.so is not installed" "$work/errors" ||
  fail "without the pages module it said: $(cat "$work/errors")"

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "installed under a prefix of its own; the test label printed from there"
