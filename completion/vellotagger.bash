# SPDX-License-Identifier: MIT
# Bash completion for vellotagger: its options, the label stocks that `vellotagger --stocks`
# lists for --stock, the printer names for --printer, and file names where a file goes (the
# message file, --print, --list, --output). Installed as
# share/bash-completion/completions/vellotagger, where bash-completion loads it on first use;
# without bash-completion, source it from ~/.bashrc.

_vellotagger_options=(--print --list --lines --dry-run --test --columns --start-column --rows
  --printer -d -P --stock --start-label --output --wait --stocks --settings --printers -h --help
  --version)

# The program being completed, to ask for its stocks; `vellotagger` when it cannot be run.
_vellotagger_program() {
  local program=$1
  [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
  command -v "$program" >/dev/null 2>&1 || program=vellotagger
  printf '%s\n' "$program"
}

# The stock names beginning with the word, quoted for the command line: gLabels' names may
# hold characters the shell takes, as "bc#11-(box)". What the user typed is compared without
# its backslashes.
_vellotagger_stocks() {
  local program word=${2//\\/} name rest
  program=$(_vellotagger_program "$1")
  while read -r name rest; do
    [[ -n $name && $name == "$word"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
  done < <("$program" --stocks </dev/null 2>/dev/null)
}

# File names, and folders to go on into; readline quotes them and marks the folders.
_vellotagger_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_vellotagger_words() {
  mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

_vellotagger() {
  local cur=${COMP_WORDS[COMP_CWORD]} option=
  ((COMP_CWORD > 0)) && option=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits "--stock=avery" at the "=": the value follows the option and its "=".
  if [[ $cur == "=" ]]; then
    cur=
  elif [[ $option == "=" ]] && ((COMP_CWORD >= 2)); then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  COMPREPLY=()
  case $option in
    --print | --list | --output) _vellotagger_files "$cur" ;;
    --printer) _vellotagger_words "LPT1 LPT2 LPT3" "$cur" ;;
    -d | -P) ;;
    --stock | --stocks) _vellotagger_stocks "${COMP_WORDS[0]}" "$cur" ;;
    --columns | --start-column) _vellotagger_words "1 2 3 4 5 6 7 8 9" "$cur" ;;
    --rows | --start-label | --lines) ;;
    *)
      # The full screen's message file, or the options of a run from a script.
      if [[ $COMP_CWORD -eq 1 && $cur != -* ]]; then
        _vellotagger_files "$cur"
      else
        _vellotagger_words "${_vellotagger_options[*]}" "$cur"
      fi
      ;;
  esac
  return 0
}

complete -F _vellotagger vellotagger
