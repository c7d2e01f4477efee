# SPDX-License-Identifier: MIT
# Bash completion for vellotagger: its options, the label stocks that `vellotagger --stocks`
# lists for --stock, the printer names and value kinds for --printer (LPT1 to LPT3, cups:,
# ipp://, ipps://, socket://, pdf:, file:, and after cups: the CUPS queues that `lpstat -e`
# lists), the CUPS queues for -d and -P, file names where a file goes (the message file,
# --print, --list, --output), and the values of a list's --format, --separator, --encoding
# (the common ones; any that iconv knows is taken) and --address. Installed as
# share/bash-completion/completions/vellotagger, where bash-completion loads it on first use;
# without bash-completion, source it from ~/.bashrc.

_vellotagger_options=(--print --list --lines --format --separator --no-header --encoding
  --address --home-country --keep-empty-lines --dry-run --test --columns --start-column --rows
  --printer -d -P --stock --start-label --output --dpi --preview --page --wait --font --font-size
  --align --valign --stocks --settings --printers -h --help --version)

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

# The CUPS queues beginning with the word, each after the prefix: what `lpstat -e` lists, and
# nothing when there is no lpstat or no scheduler answers.
_vellotagger_queues() {
  local prefix=$1 word=${2//\\/} queue
  command -v lpstat >/dev/null 2>&1 || return 0
  while read -r queue; do
    [[ -n $queue && $prefix$queue == "$word"* ]] && COMPREPLY+=("$(printf '%q' "$prefix$queue")")
  done < <(lpstat -e </dev/null 2>/dev/null)
}

# A printer value: LPT1 to LPT3, the kinds of value, and the CUPS queues after cups:. A kind
# alone is completed without a space after it, for the rest of the value to follow.
_vellotagger_printers() {
  local word=$1
  if [[ $word == cups:* ]]; then
    _vellotagger_queues cups: "$word"
  else
    _vellotagger_words "LPT1 LPT2 LPT3 cups: ipp:// ipps:// socket:// pdf: file:" "$word"
    if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *[:/] ]]; then
      compopt -o nospace 2>/dev/null || true
    fi
  fi
}

_vellotagger() {
  local cur=${COMP_WORDS[COMP_CWORD]} option='' at=$COMP_CWORD colons=''
  # bash splits "cups:office" at each ":" (a word of its own) as it splits at "=": the value is
  # put together again, and the replies are what follows its last ":", the part readline
  # replaces.
  while ((at >= 2)) && [[ ${COMP_WORDS[at]} == ":" || ${COMP_WORDS[at - 1]} == ":" ]]; do
    at=$((at - 1))
    cur=${COMP_WORDS[at]}$cur
  done
  [[ $COMP_WORDBREAKS == *:* && $cur == *:* ]] && colons=${cur%"${cur##*:}"}
  ((at > 0)) && option=${COMP_WORDS[at - 1]}
  # bash splits "--stock=avery" at the "=": the value follows the option and its "=".
  if [[ $cur == "=" ]]; then
    cur=
  elif [[ $option == "=" ]] && ((at >= 2)); then
    option=${COMP_WORDS[at - 2]}
  fi
  COMPREPLY=()
  # --preview takes its kind only after "=".
  [[ $option == --preview && ${COMP_WORDS[at - 1]} != "=" ]] && option=
  case $option in
    --print | --list | --output) _vellotagger_files "$cur" ;;
    --printer) _vellotagger_printers "$cur" ;;
    -d | -P) _vellotagger_queues "" "$cur" ;;
    --stock | --stocks) _vellotagger_stocks "${COMP_WORDS[0]}" "$cur" ;;
    --columns | --start-column) _vellotagger_words "1 2 3 4 5 6 7 8 9" "$cur" ;;
    --preview) _vellotagger_words "symbols sixel kitty iterm" "$cur" ;;
    --dpi) _vellotagger_words "72 150 300 600" "$cur" ;;
    --format) _vellotagger_words "csv tsv text vcard ldif" "$cur" ;;
    --separator)
      _vellotagger_words ", ; | tab" "$cur"
      # Escaped, so that the shell takes ";" and "|" as the value.
      COMPREPLY=("${COMPREPLY[@]/#;/\\;}")
      COMPREPLY=("${COMPREPLY[@]/#|/\\|}")
      ;;
    --encoding)
      _vellotagger_words "utf-8 utf-16 utf-16le utf-16be cp1252 cp1250 cp850 latin1 iso-8859-15" \
        "$cur"
      ;;
    --address) _vellotagger_words "home work" "$cur" ;;
    --align) _vellotagger_words "left center" "$cur" ;;
    --valign) _vellotagger_words "top middle" "$cur" ;;
    # Common home countries; any ISO 3166 code is taken.
    --home-country)
      _vellotagger_words "AT AU BE BR CA CH CN CZ DE DK ES FI FR GB IE IT JP NL NO PL PT SE US" \
        "$cur"
      ;;
    --rows | --start-label | --lines | --page | --font | --font-size) ;;
    *)
      # The full screen's message file, or the options of a run from a script.
      if [[ $COMP_CWORD -eq 1 && $cur != -* ]]; then
        _vellotagger_files "$cur"
      else
        _vellotagger_words "${_vellotagger_options[*]}" "$cur"
      fi
      ;;
  esac
  if [[ -n $colons ]]; then
    local i
    for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=${COMPREPLY[i]#"$colons"}; done
  fi
  return 0
}

complete -F _vellotagger vellotagger
