// SPDX-License-Identifier: MIT
// Any start of a CSV list: once its header line is complete, nothing after it changes the
// count; a separator chosen occurs at least twice as often as any other, none chosen when
// none occurs, and a refusal gives its reason and no separator.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/address_list_separator.h"
#include "fuzz_input.h"

namespace {

bool sameCount(const vt::HeaderCount& a, const vt::HeaderCount& b) {
  return a.commas == b.commas && a.semicolons == b.semicolons && a.tabs == b.tabs &&
         a.line == b.line && a.complete == b.complete;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const vt::HeaderCount count = vt::countSeparators(bytes);
  FUZZ_CHECK(count.line >= 1);
  if (count.complete) FUZZ_CHECK(sameCount(count, vt::countSeparators(bytes + "x;y\t\"z,\n")));
  // A count of a shorter start is never complete unless this one is.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 4)
    if (vt::countSeparators(bytes.substr(0, cut)).complete) FUZZ_CHECK(count.complete);

  const vt::SeparatorGuess guess = vt::guessSeparator(count);
  const std::size_t counts[] = {count.commas, count.semicolons, count.tabs};
  const std::size_t most = *std::max_element(std::begin(counts), std::end(counts));
  if (most == 0) {
    FUZZ_CHECK(guess.separator == vt::NoSeparator && guess.problem.empty());
    return 0;
  }
  if (!guess.problem.empty()) {
    FUZZ_CHECK(guess.separator == 0);
    return 0;
  }
  const std::size_t chosen = guess.separator == ','   ? count.commas
                             : guess.separator == ';' ? count.semicolons
                                                      : count.tabs;
  FUZZ_CHECK(guess.separator == ',' || guess.separator == ';' || guess.separator == '\t');
  for (std::size_t other : counts)
    if (other != chosen) FUZZ_CHECK(chosen >= 2 * other);
  return 0;
}
