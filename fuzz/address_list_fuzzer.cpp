// SPDX-License-Identifier: MIT
// Any address list, of any kind (CSV with its separator guessed or given, with or without a
// header, tab-separated, plain text, vCard, LDIF), in any of a few encodings, with or without
// a --lines template, handed over in blocks of any size: the same labels, counts and problem
// whatever the blocks, label lines of at most 34 characters of well-formed UTF-8 without a
// control character, as many
// labels as counted, and a problem's line inside the list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_page.h"
#include "core/text_encoding.h"
#include "files/address_list.h"
#include "fuzz_input.h"
#include "fuzz_list_bytes.h"

namespace {

using vt::fuzz::BlockBytes;

struct Reading {
  std::vector<vt::LabelLines> labels;
  std::vector<int64_t> lines;
  vt::ListProblem problem;
  vt::ListCounts counts;
  std::vector<int64_t> withoutAddress;
};

Reading readList(const std::string& bytes, std::vector<uint8_t> sizes, const vt::ListReading& how) {
  BlockBytes source(bytes, std::move(sizes));
  vt::AddressList list(source, how);
  Reading reading;
  for (vt::LabelLines label; list.nextLabel(label);) {
    reading.labels.push_back(label);
    reading.lines.push_back(list.labelLine());
  }
  reading.problem = list.problem();
  reading.counts = list.counts();
  reading.withoutAddress = list.withoutAddress().first;
  return reading;
}

bool sameReading(const Reading& a, const Reading& b) {
  return a.labels == b.labels && a.lines == b.lines && a.problem.kind == b.problem.kind &&
         a.problem.line == b.problem.line && a.problem.reason == b.problem.reason &&
         a.counts.labels == b.counts.labels && a.counts.emptyRecords == b.counts.emptyRecords &&
         a.counts.cutLines == b.counts.cutLines &&
         a.counts.replacedCharacters == b.counts.replacedCharacters &&
         a.counts.notUtf8Bytes == b.counts.notUtf8Bytes &&
         a.counts.notUtf8In.first == b.counts.notUtf8In.first &&
         a.counts.cutIn.first == b.counts.cutIn.first &&
         a.counts.replacedIn.first == b.counts.replacedIn.first &&
         a.withoutAddress == b.withoutAddress;
}

bool printableUtf8(const std::string& line) {
  if (vt::characterCount(line) > vt::MessageWidth) return false;
  for (std::string_view rest = line; !rest.empty();) {
    const vt::Utf8Character next = vt::decodeUtf8(rest);
    const char32_t c = next.character;
    if (!next.valid || c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    rest.remove_prefix(next.length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput input(data, size);
  const uint8_t choice = input.byte();
  const uint8_t more = input.byte();
  vt::ListReading how = vt::readingOf(static_cast<vt::ListFormat>(choice % 5));
  if (choice & 8) how.lines = input.text(40);
  how.formatGuessed = how.format == vt::ListFormat::Text && (choice & 16);
  how.header = !(choice & 32);
  constexpr int Separators[] = {0, ',', ';', '\t', '|'};
  if (const int separator = Separators[more % 5]) how.separator = separator;
  const char* const encodings[] = {"", "cp1252", "UTF-16LE", "UTF-16BE", "latin1"};
  how.encoding = encodings[(more / 5) % 5];
  how.address = static_cast<vt::AddressChoice>((more / 25) % 3);
  std::vector<uint8_t> sizes(static_cast<std::size_t>(input.number(1, 4)));
  for (uint8_t& block : sizes) block = input.byte();
  std::string bytes;
  while (!input.empty()) bytes.push_back(static_cast<char>(input.byte()));

  const Reading whole = readList(bytes, {}, how);
  FUZZ_CHECK(sameReading(whole, readList(bytes, sizes, how)));

  FUZZ_CHECK(whole.counts.labels == static_cast<int64_t>(whole.labels.size()));
  for (const vt::LabelLines& label : whole.labels)
    for (const std::string& line : label) FUZZ_CHECK(printableUtf8(line));
  FUZZ_CHECK(std::is_sorted(whole.lines.begin(), whole.lines.end()));
  const auto lineCount = 1 + std::count(bytes.begin(), bytes.end(), '\n') +
                         std::count(bytes.begin(), bytes.end(), '\r');
  if (whole.problem.kind == vt::ListProblem::Kind::Malformed)
    FUZZ_CHECK(whole.problem.line >= 1 && whole.problem.line <= lineCount);
  // A line end decoded from UTF-16 has a raw '\n' or '\r' byte too.
  for (int64_t line : whole.lines) FUZZ_CHECK(line >= 1 && line <= lineCount);
  for (int64_t line : whole.withoutAddress) FUZZ_CHECK(line >= 1 && line <= lineCount);
  return 0;
}
