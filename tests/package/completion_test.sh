#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion, sourced into bash and called as bash calls it, for a table of command
# lines: the options (the same as --help lists), printer names and kinds of printer value, the
# CUPS queues of a stub lpstat (and nothing, quietly, without lpstat or a scheduler), the stocks
# of --stocks with the characters the shell takes quoted, file names where a file goes, nothing
# where a number or a template goes. Values with a ":" are given both whole and split as bash
# splits them ("cups" ":" "of"), where the replies are what follows the last ":".
# Usage: tests/package/completion_test.sh PROGRAM COMPLETION-FILE
set -euo pipefail
export LC_ALL=C
program=$(realpath "${1:?usage: $0 PROGRAM COMPLETION-FILE}")
completion=$(realpath "${2:?usage: $0 PROGRAM COMPLETION-FILE}")
work=$(mktemp -d "${TMPDIR:-/tmp}/vellotagger-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The stocks: the built-in ones and a user's gLabels templates, none of this machine's.
templates=$work/config/libglabels/templates
mkdir -p "$templates"
template() {
  printf '  <Template brand="Acme" part="%s" size="A4" _description="Cards">\n' "$1"
  printf '    <Label-rectangle id="0" width="70mm" height="42mm"><Layout nx="1" ny="1"/>'
  printf '</Label-rectangle>\n  </Template>\n'
}
{
  printf '<?xml version="1.0"?>\n<Glabels-templates>\n'
  template "BC#11 (box)" && template "BC#12" && template "Labels 1"
  printf '</Glabels-templates>\n'
} >"$templates/own.template"
export XDG_CONFIG_HOME=$work/config XDG_DATA_DIRS=$work/no-data
acme=$("$program" --stocks acme | cut -d ' ' -f 1 | tr '\n' ' ')
[[ $acme == "acme-bc#11-(box) acme-bc#12 acme-labels-1 " ]] || fail "the stocks are: $acme"

# CUPS queues: a stub lpstat that lists two for -e, one that fails as lpstat does without a
# scheduler, and a PATH without lpstat.
mkdir -p "$work/lpstat" "$work/no-scheduler" "$work/no-lpstat"
printf '#!/bin/sh\n[ "$*" = -e ] || { echo "lpstat: not -e: $*" >&2; exit 1; }\n%s\n' \
  "printf 'office\\nlabels-2\\n'" >"$work/lpstat/lpstat"
printf '#!/bin/sh\necho "lpstat: No destinations added." >&2\nexit 1\n' >"$work/no-scheduler/lpstat"
chmod +x "$work/lpstat/lpstat" "$work/no-scheduler/lpstat"
[[ $("$work/lpstat/lpstat" -e | tr '\n' ' ') == "office labels-2 " ]] || fail "the stub lpstat"
lpstat_path=$work/lpstat

mkdir -p "$work/files/letters"
touch "$work/files/notes.txt" "$work/files/names.csv" "$work/files/two words.txt"
cd "$work/files"

# shellcheck source=/dev/null
source "$completion"
complete -p vellotagger | grep -q -- '-F _vellotagger' || fail "not registered for vellotagger"

# The completions of the last word, sorted, one a line, as bash asks for them.
completions() {
  COMP_WORDS=("$program" "$@")
  COMP_CWORD=$#
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  PATH=$lpstat_path _vellotagger "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

options=$( (printf -- '-h\n' && "$program" --help |
  sed -nE -e 's/^  (-h, )?(--[a-z-]+).*/\2/p' -e 's/^  (-[a-zA-Z]), (-[a-zA-Z]) .*/\1\n\2/p') | sort)
[[ $(wc -l <<<"$options") -ge 16 ]] || fail "--help lists too few options: $options"
numbers=$(printf '%s\n' 1 2 3 4 5 6 7 8 9)
kinds='LPT1\nLPT2\nLPT3\ncups:\nfile:\nipp://\nipps://\npdf:\nsocket://'
built_in_5160=$("$program" --stocks | cut -d ' ' -f 1 | grep '^avery-516' | sort)

# words after the program (the last one is completed) | the completions, "\n" between them
cases=(
  "--pr|--preview\n--print\n--printer\n--printers"
  "--se|--separator\n--settings"
  "-d||labels-2\noffice"
  "-P|of|office"
  "--st|--start-column\n--start-label\n--stock\n--stocks"
  "-|$options"
  "--test|--|$(grep -- '^--' <<<"$options")"
  "--printer||$kinds"
  "--printer|=|$kinds"
  "--printer|ip|ipp://\nipps://"
  "--printer|so|socket://"
  "--printer|p|pdf:"
  "--printer|cups:|labels-2\noffice"
  "--printer|cups:of|office"
  "--printer|cups|:|labels-2\noffice"
  "--printer|cups|:|of|office"
  "--printer|=|cups|:|la|labels-2"
  "--printer|ipps|:|//"
  "--printer|=|LPT|LPT1\nLPT2\nLPT3"
  "--printer|LPT2|LPT2"
  "--stock|acme-|acme-bc#11-\\(box\\)\nacme-bc#12\nacme-labels-1"
  "--stock|acme-bc#11-\\(|acme-bc#11-\\(box\\)"
  "--stock|=|acme-l|acme-labels-1"
  "--stock|avery-516|$built_in_5160"
  "--stocks|acme-la|acme-labels-1"
  "--print|no|notes.txt"
  "|letters\nnames.csv\nnotes.txt\ntwo words.txt"
  "--list|na|names.csv"
  "--output|=|tw|two words.txt"
  "--test|--output|le|letters"
  "--columns||$numbers"
  "--align||center\nleft"
  "--valign|=|m|middle"
  "--font||"
  "--rows||"
  "--preview|=||iterm\nkitty\nsixel\nsymbols"
  "--preview|=|si|sixel"
  "--dpi||150\n300\n600\n72"
  "--page||"
  "--start-label||"
  "--lines||"
  "--format||csv\nldif\ntext\ntsv\nvcard"
  "--list|x.vcf|--format|=|v|vcard"
  "--address||home\nwork"
  "--encoding|cp1|cp1250\ncp1252"
  "--separator|t|tab"
  "--separator|;|\\\\;"
  "--no-|--no-header"
  "--home-country|D|DE\nDK"
  "--home-country|=|G|GB"
  "--keep|--keep-empty-lines"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -a words <<<"${entry%|*}"
  # A case ending in "|" completes an empty last word.
  [[ ${entry%|*} == *"|" || ${#words[@]} -eq 0 ]] && words+=("")
  expected=$(printf '%b' "${entry##*|}")
  got=$(completions "${words[@]}" 2>"$work/errors")
  [[ $got == "$expected" ]] || fail "$(printf '[%s] ' "${words[@]}"): got '$got', not '$expected'"
  [[ ! -s $work/errors ]] || fail "$(printf '[%s] ' "${words[@]}"): wrote $(cat "$work/errors")"
done

# Without lpstat, or with no scheduler to answer it: no queues, and not a word on the terminal.
for lpstat_path in "$work/no-lpstat" "$work/no-scheduler"; do
  for words in "-d|" "-P|of" "--printer|cups:" "--printer|cups|:"; do
    IFS='|' read -r -a line <<<"$words"
    [[ $words == *"|" ]] && line+=("")
    got=$(completions "${line[@]}" 2>"$work/errors")
    [[ -z $got && ! -s $work/errors ]] ||
      fail "$lpstat_path [$words]: got '$got' and '$(cat "$work/errors")', not nothing"
  done
done

if ((failures > 0)); then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "completion: ${#cases[@]} command lines as they should be"
