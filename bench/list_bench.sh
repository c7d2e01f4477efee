#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Time and peak memory of printing an address list, one label per record.
#
# Makes CSV lists of 3,000, 100,000 and 1,000,000 addresses (name, company, street, ZIP,
# city, country, some with quoted commas and accented letters), and prints each three across
# with --lines: as printer text to a file target, as a dry run to /dev/null, and as PDF pages
# on Avery 5160 to a pdf: target where this build has pages. Each figure is the median of
# RUNS runs (default 3); memory is the peak resident set of the run. With --compare,
# glabels-3-batch (Debian package glabels, for the benchmark only) merges the same CSV onto
# the same stock, once, for 3,000 and 10,000 records, within GLABELS_SECONDS (default 300)
# and 4 GB.
#
# With --mixed, every fourth record is written in another script (Greek, Cyrillic, Arabic,
# Hebrew, Devanagari, Chinese, Japanese), so that pages need fallback fonts and shaping.
#
# Usage: bench/list_bench.sh [--compare] [--mixed] [BINARY] [RUNS]
#        (default build/release/vellotagger)
set -euo pipefail

compare=0
mixed=0
while [[ ${1:-} == --* ]]; do
  case $1 in
    --compare) compare=1 ;;
    --mixed) mixed=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
binary=$(realpath "${1:-build/release/vellotagger}")
runs=${2:-3}
[[ -x $binary ]] || { echo "no executable at $binary" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (Debian package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/vellotagger-list-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
template="{Name}|{Company}|{Street}|{ZIP} {City}|{Country}"

# A list of $1 addresses, the same every time.
make_list() {
  awk -v records="$1" -v mixed="$mixed" 'BEGIN {
    split("Smith,Müller,García,O\047Neil,Nguyen,Kowalski,Dubois,Rossi,Andersson,Papadopoulos", last, ",")
    split("Anna,José,Li,Mary,Jürgen,Zoë,Ahmed,Ingrid,Paolo,Chloé", first, ",")
    split("Springfield,München,Lyon,Cork,Kraków,Göteborg,Porto,Leeds,Trondheim,Zürich", city, ",")
    split("USA,Germany,France,Ireland,Poland,Sweden,Portugal,UK,Norway,Switzerland", country, ",")
    split("Παπαδόπουλος Γιώργος|Иванова Мария|محمد الأحمد|שרה כהן|राजेश कुमार|王小明|山田 太郎", other, "|")
    split("Αθήνα|Москва|القاهرة|תל אביב|नई दिल्ली|北京市|東京都", otherCity, "|")
    split("Ελλάδα|Россия|مصر|ישראל|भारत|中国|日本", otherCountry, "|")
    print "Name,Company,Street,ZIP,City,Country"
    for (n = 1; n <= records; n++) {
      i = n % 10 + 1; j = int(n / 10) % 10 + 1
      company = n % 3 == 0 ? "\"ACME Labels, Ltd\"" : ""
      if (mixed && n % 4 == 0) {
        k = int(n / 4) % 7 + 1
        printf "%s,%s,%d Main Street,%05d,%s,%s\r\n", other[k], company, n % 997, n % 100000, otherCity[k], otherCountry[k]
        continue
      }
      printf "\"%s, %s\",%s,%d Main Street,%05d,%s,%s\r\n", last[i], first[j], company, n % 997, n % 100000, city[j], country[j]
    }
  }' >"$work/list-$1.csv"
}

# Prints "seconds peak-MB" for one run of the command; a failed run prints "failed".
measure() {
  if /usr/bin/time -o "$work/time" -f '%e %M' "$@" >/dev/null 2>"$work/errors"; then
    awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$work/time"
  else
    echo failed
  fi
}

# The median of $runs runs: "seconds peak-MB", or "failed".
median() {
  local results=()
  for ((run = 0; run < runs; run++)); do results+=("$(measure "$@")"); done
  if printf '%s\n' "${results[@]}" | grep -q failed; then echo failed; return; fi
  printf '%s\n' "${results[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

row() {
  local label=$1 result=$2 seconds megabytes
  if [[ $result == failed ]]; then
    printf '| %s | failed | |\n' "$label"
  else
    read -r seconds megabytes <<<"$result"
    printf '| %s | %s s | %s MB |\n' "$label" "$seconds" "$megabytes"
  fi
}

# Whether this build has pages: a short list printed once as PDF.
make_list 3
pages=0
if VELLOTAGGER_LPT1="pdf:$work/probe.pdf" "$binary" --list "$work/list-3.csv" \
  --stock avery-5160 --columns 3 >/dev/null 2>&1; then
  pages=1
fi

echo "| run | time | peak memory |"
echo "|---|---|---|"
for records in 1000 3000 10000 100000 1000000; do
  make_list "$records"
  list=$work/list-$records.csv
  row "$records records, text to a file target" \
    "$(VELLOTAGGER_LPT1="file:$work/out.prn" median sh -c 'rm -f "$0"; exec "$@"' \
      "$work/out.prn" "$binary" --list "$list" --columns 3 --lines "$template")"
  row "$records records, dry run" \
    "$(median "$binary" --list "$list" --lines "$template" --dry-run)"
  if ((pages)); then
    row "$records records, PDF on Avery 5160 ($(((records + 29) / 30)) sheets)" \
      "$(VELLOTAGGER_LPT1="pdf:$work/out.pdf" median "$binary" --list "$list" --stock avery-5160 \
        --columns 3 --lines "$template")"
  fi
done

((compare)) || exit 0
command -v glabels-3-batch >/dev/null || { echo "glabels-3-batch is not installed" >&2; exit 1; }
# A gLabels document: Avery 5160, one text object of the five fields, merged from the CSV.
make_document() {
  cat >"$work/labels-$1.glabels" <<EOF
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="5160" size="US-Letter" description="Address Labels">
    <Label-rectangle id="0" width="189pt" height="72pt" round="4.5pt" x_waste="0pt" y_waste="0pt">
      <Markup-margin size="4.5pt"/>
      <Layout nx="3" ny="10" x0="13.5pt" y0="36pt" dx="198pt" dy="72pt"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="4.5pt" y="4.5pt" w="180pt" h="63pt" justify="Left" valign="Top"
        auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans Mono" font_size="8" font_weight="Regular"
          font_italic="False" color="0xff" line_spacing="1">\${Name}
\${Company}
\${Street}
\${ZIP} \${City}
\${Country}</Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="$work/list-$1.csv"/>
</Glabels-document>
EOF
}
# gLabels holds every merged label until the end (some 290 KB a record here), so it gets at
# most 4 GB of address space and the two smaller lists.
limit=${GLABELS_SECONDS:-300}
for records in 3000 10000; do
  make_document "$records"
  label="$records records, glabels-3-batch (PDF, once)"
  if (ulimit -v $((4 * 1024 * 1024)) && /usr/bin/time -o "$work/time" -f '%e %M' \
    timeout "$limit" glabels-3-batch -o "$work/glabels-$records.pdf" \
    "$work/labels-$records.glabels" >/dev/null 2>&1); then
    row "$label" "$(awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$work/time")"
  else
    printf '| %s | not finished within %s s and 4 GB | |\n' "$label" "$limit"
  fi
done
