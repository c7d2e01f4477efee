// SPDX-License-Identifier: MIT
// Any bytes as a list in one of a few encodings, or with a byte order mark of its own, handed
// over in blocks of any size and read back in pieces of any size: the same text whatever the
// blocks, and that text UTF-8 but for the bytes that could not be read; UTF-8 without a byte
// order mark passes on as it is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/address_list_decoding.h"
#include "fuzz_input.h"
#include "fuzz_list_bytes.h"

namespace {

std::string decode(const std::string& bytes, const std::string& encoding, uint8_t block,
                   std::size_t piece, std::string& found) {
  vt::fuzz::BlockBytes source(bytes, block == 0 ? std::vector<uint8_t>{} : std::vector{block});
  vt::DecodedListBytes decoder(source, encoding);
  std::vector<char> buffer(piece);
  std::string text;
  for (std::size_t got; (got = decoder.read(buffer.data(), buffer.size())) > 0;)
    text.append(buffer.data(), got);
  found = decoder.encoding();
  return text;
}

// UTF-8, with UnreadableByte where a byte could not be read.
bool utf8ButUnreadable(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (text[at] == vt::UnreadableByte || lead < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return false;
    for (std::size_t n = 1; n < length; ++n)
      if ((static_cast<unsigned char>(text[at + n]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput input(data, size);
  const char* const encodings[] = {"", "cp1252", "UTF-16LE", "UTF-16BE", "latin1", "SHIFT_JIS"};
  const std::string encoding = encodings[input.byte() % 6];
  const uint8_t block = input.byte();
  const auto piece = static_cast<std::size_t>(input.number(1, 40));
  std::string bytes;
  while (!input.empty()) bytes.push_back(static_cast<char>(input.byte()));

  std::string found;
  const std::string whole = decode(bytes, encoding, 0, 64 * 1024, found);
  std::string foundInPieces;
  FUZZ_CHECK(decode(bytes, encoding, block, piece, foundInPieces) == whole);
  FUZZ_CHECK(found == foundInPieces);
  if (found.empty()) {
    const bool marked = std::string_view(bytes).starts_with("\xEF\xBB\xBF");
    FUZZ_CHECK(whole == (marked ? bytes.substr(3) : bytes));
  } else {
    FUZZ_CHECK(utf8ButUnreadable(whole));
  }
  return 0;
}
