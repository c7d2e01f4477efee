#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/add-spdx.sh on a small tree of every kind of file: --check names the files without
# the licence line, the script puts it where each kind takes it (after a "#!" line), leaves
# data, JSON and tagged files alone, and a second run changes nothing.
# Usage: tests/package/spdx_test.sh SOURCE-DIR
set -euo pipefail
# The tree is a repository of its own, whatever repository the test is run from (a rebase's
# exec sets GIT_DIR and GIT_INDEX_FILE to the project's).
# shellcheck disable=SC2046
unset $(git rev-parse --local-env-vars)
script=$(realpath "${1:?usage: $0 SOURCE-DIR}")/scripts/add-spdx.sh
tree=$(mktemp -d "${TMPDIR:-/tmp}/vellotagger-spdx.XXXXXX")
trap 'rm -rf "$tree"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# path, its text before, its text after (\n between lines)
cases=(
  'src/a.cpp|int a;|// SPDX-License-Identifier: MIT\nint a;'
  'src/a.h|#pragma once|// SPDX-License-Identifier: MIT\n#pragma once'
  'scripts/run.sh|#!/bin/sh\necho run|#!/bin/sh\n# SPDX-License-Identifier: MIT\necho run'
  'bench/tool.py|print(1)|# SPDX-License-Identifier: MIT\nprint(1)'
  'bench/env.py|#!/usr/bin/env python3\n"""Doc."""|#!/usr/bin/env python3\n# SPDX-License-Identifier: MIT\n"""Doc."""'
  'CMakeLists.txt|project(x)|# SPDX-License-Identifier: MIT\nproject(x)'
  'tests/CMakeLists.txt|add_test(x)|# SPDX-License-Identifier: MIT\nadd_test(x)'
  'cmake/deb.cmake|set(x 1)|# SPDX-License-Identifier: MIT\nset(x 1)'
  'completion/x.bash|complete -F f x|# SPDX-License-Identifier: MIT\ncomplete -F f x'
  'doc/x.1|.TH X 1|.\\" SPDX-License-Identifier: MIT\n.TH X 1'
  '.ci/run|#!/usr/bin/env bash\nscripts/test.sh|#!/usr/bin/env bash\n# SPDX-License-Identifier: MIT\nscripts/test.sh'
  'src/tagged.cpp|// SPDX-License-Identifier: MIT\nint b;|// SPDX-License-Identifier: MIT\nint b;'
  'src/table.txt|avery 3 x 10|avery 3 x 10'
  'CMakePresets.json|{"version": 6}|{"version": 6}'
  'fuzz/corpus/x/seed|#!not a script|#!not a script'
  'README.md|# Title|# Title'
)
untagged=()
for entry in "${cases[@]}"; do
  IFS='|' read -r path before after <<<"$entry"
  mkdir -p "$tree/$(dirname "$path")"
  printf '%b\n' "$before" >"$tree/$path"
  [[ $before == "$after" ]] || untagged+=("$path")
done
chmod 755 "$tree/scripts/run.sh"
git -C "$tree" init -q && git -C "$tree" add -A

if errors=$("$script" --check "$tree" 2>&1); then
  fail "--check passed on a tree with untagged files"
fi
for path in "${untagged[@]}"; do
  grep -q "^$path: no 'SPDX-License-Identifier: MIT' line" <<<"$errors" || fail "--check did not name $path"
done
grep -q "${#untagged[@]} source file(s) without the licence line" <<<"$errors" ||
  fail "--check counted otherwise: $errors"

"$script" "$tree" >/dev/null
for entry in "${cases[@]}"; do
  IFS='|' read -r path before after <<<"$entry"
  [[ $(cat "$tree/$path") == "$(printf '%b' "$after")" ]] ||
    fail "$path became: $(cat "$tree/$path")"
done
[[ -x $tree/scripts/run.sh ]] || fail "scripts/run.sh lost its mode"

sums=$(cd "$tree" && find . -path ./.git -prune -o -type f -exec md5sum {} + | sort)
[[ -z $("$script" "$tree") ]] || fail "a second run tagged again"
[[ $(cd "$tree" && find . -path ./.git -prune -o -type f -exec md5sum {} + | sort) == "$sums" ]] ||
  fail "a second run changed files"
"$script" --check "$tree" || fail "--check failed after the tags were added"

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "add-spdx: ${#cases[@]} kinds of file as they should be"
