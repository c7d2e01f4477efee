#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the licence's SPDX line at the top of every source file: C++ sources and headers, shell,
# Python and CMake files (after the "#!" line of a script) and the man page. Run again, it
# changes nothing. With --check it changes nothing either, names each file without the line
# and fails when there is one.
# Usage: scripts/add-spdx.sh [--check] [TREE]   (TREE: the repository's own by default)
set -euo pipefail

readonly tag='SPDX-License-Identifier: MIT'

# The files of the tree: those git knows or would add, or without git all but the build trees.
# Git's variables of another repository (GIT_DIR, GIT_INDEX_FILE, set in a hook or a rebase's
# exec) would list that one's files instead.
tree_files() {
  # shellcheck disable=SC2046
  unset $(git rev-parse --local-env-vars 2>/dev/null)
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . -type f -not -path './.git/*' -not -path './build/*' -not -path './out/*' -printf '%P\0'
  fi
}

starts_with_shebang() {
  local first
  IFS= read -r first <"$1" 2>/dev/null || true
  [[ $first == '#!'* ]]
}

# The line a file carries the tag in, or nothing for a file that takes none: data, fixtures,
# the fuzzers' corpora and JSON, which has no comments.
tag_line() {
  case $1 in
    fuzz/corpus/*) ;;
    *.cpp | *.h) printf '%s\n' "// $tag" ;;
    *.sh | *.bash | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt) printf '%s\n' "# $tag" ;;
    doc/*.1) printf '%s\n' ".\\\" $tag" ;;
    *)
      # A script without an extension, such as .ci/run.
      if [[ ${1##*/} != *.* ]] && starts_with_shebang "$1"; then printf '%s\n' "# $tag"; fi
      ;;
  esac
}

# The tag stands on the first line, or on the second after a "#!" line.
has_tag() {
  head -n 2 "$1" | grep -qF "$tag"
}

add_tag() {
  local file=$1 line=$2 tagged
  tagged=$(mktemp)
  if starts_with_shebang "$file"; then
    { head -n 1 "$file" && printf '%s\n' "$line" && tail -n +2 "$file"; } >"$tagged"
  else
    { printf '%s\n' "$line" && cat "$file"; } >"$tagged"
  fi
  cat "$tagged" >"$file" # in place, so the file keeps its mode
  rm -f "$tagged"
}

# The whole script is read before it runs: it may be among the files it changes.
main() {
  local check=false missing=0 file line
  if [[ ${1:-} == --check ]]; then
    check=true
    shift
  fi
  cd "${1:-$(dirname "$0")/..}"
  while IFS= read -r -d '' file; do
    [[ -f $file && ! -L $file ]] || continue
    line=$(tag_line "$file")
    [[ -n $line ]] || continue
    has_tag "$file" && continue
    if $check; then
      echo "$file: no '$tag' line at its top (scripts/add-spdx.sh adds it)" >&2
      missing=$((missing + 1))
    else
      add_tag "$file" "$line"
      echo "tagged $file"
    fi
  done < <(tree_files)

  if $check && ((missing > 0)); then
    echo "$0: $missing source file(s) without the licence line" >&2
    exit 1
  fi
  exit 0
}

main "$@"
