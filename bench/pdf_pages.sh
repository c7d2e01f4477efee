#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sheets of Avery 5160 address labels written to a PDF file, against glabels-3-batch making
# the same sheets where it is installed (apt-get install glabels; the tests never need it):
# the median time of RUNS runs, the peak memory (maximum resident set) and the PDF's size.
# Usage: bench/pdf_pages.sh [BINARY] [RUNS]     (BINARY: build/release/vellotagger)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/release/vellotagger}
runs=${2:-3}
[[ -x $binary ]] || { echo "$0: build the program first: cmake --build --preset release" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "$0: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'ACME Ltd\r\n12 Main Street\r\nSpringfield IL 62701\r\nUSA\r\n\r\n' >"$dir/label.txt"
# The same label for gLabels: its own Avery 5160 template, the four lines in DejaVu Sans Mono.
cat >"$dir/label.glabels" <<'EOF'
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="5160" size="US-Letter" description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in">
      <Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="10" x0="0.15625in" y0="0.5in" dx="2.78125in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="0.0625in" y="0.0625in" w="2.5in" h="0.875in" a0="1" a1="0" a2="0" a3="1"
        a4="0" a5="0" justify="Left" valign="Top" auto_shrink="False">
      <Span color="0x000000ff" font_family="DejaVu Sans Mono" font_size="10" font_weight="normal"
          font_italic="False" line_spacing="1">ACME Ltd<NL/>12 Main Street<NL/>Springfield IL 62701<NL/>USA</Span>
    </Object-text>
  </Objects>
</Glabels-document>
EOF

# "seconds kilobytes bytes" of the run with the median time.
measure() {
  local output=$1
  shift
  for ((run = 0; run < runs; run++)); do
    rm -f "$output"
    /usr/bin/time -f "%e %M" -o "$dir/time" "$@" >/dev/null 2>&1
    echo "$(cat "$dir/time") $(stat -c %s "$output")"
  done | sort -n | sed -n "$(((runs + 1) / 2))p"
}

row() {  # sheets seconds kilobytes bytes
  awk -v s="$1" -v t="$2" -v m="$3" -v b="$4" -v who="$5" \
    'BEGIN { printf "| %-15s | %6d | %7.2f s | %5.1f MB | %7.0f KB |\n", who, s, t, m / 1024, b / 1024 }'
}

echo "| program         | sheets |    time   |  memory  |    PDF     |"
echo "|-----------------|--------|-----------|----------|------------|"
for sheets in 1 100 1000 9999; do
  rows=$((sheets * 10))
  read -r seconds kilobytes bytes < <(measure "$dir/labels.pdf" "$binary" --print "$dir/label.txt" \
    --columns 3 --rows "$rows" --stock avery-5160 --output "$dir/labels.pdf")
  row "$sheets" "$seconds" "$kilobytes" "$bytes" vellotagger
done
if command -v glabels-3-batch >/dev/null; then
  for sheets in 1 1000; do
    read -r seconds kilobytes bytes < <(measure "$dir/glabels.pdf" glabels-3-batch \
      -o "$dir/glabels.pdf" -s "$sheets" "$dir/label.glabels")
    row "$sheets" "$seconds" "$kilobytes" "$bytes" glabels-3-batch
  done
else
  echo "(glabels-3-batch is not installed: apt-get install glabels to compare)"
fi
