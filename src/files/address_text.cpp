// SPDX-License-Identifier: MIT
#include "files/address_text.h"

#include <unicase.h>
#include <unictype.h>
#include <uninorm.h>
#include <unistr.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vt {

namespace {

// Compares, capitalises and cuts up UTF-8 text with the help of libunistring. foldedName() and
// inCapitals() both go through mapped() and fall back to the text as given when it fails.
// splitText() and withoutBlanksAround() work on bytes and return views into the caller's text,
// which must outlive them.
const uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// What libunistring hands back, freed with it.
struct Freed {
  void operator()(uint8_t* p) const { std::free(p); }
};

using CaseMapping = uint8_t* (*)(const uint8_t*, std::size_t, const char*, uninorm_t, uint8_t*,
                                 std::size_t*);

// The text mapped; false when libunistring refused it (text that is not UTF-8).
bool mapped(std::string_view utf8, CaseMapping mapping, uninorm_t form, std::string& out) {
  out.clear();
  if (utf8.empty()) return true;
  // libunistring would put U+FFFD in place of bytes that are not UTF-8.
  if (u8_check(bytesOf(utf8), utf8.size())) return false;
  std::size_t length = 0;
  // The null language keeps the mapping free of any locale's rules; the null buffer makes the
  // library allocate the result.
  std::unique_ptr<uint8_t, Freed> result(
      mapping(bytesOf(utf8), utf8.size(), nullptr, form, nullptr, &length));
  if (!result) return false;
  out.assign(reinterpret_cast<const char*>(result.get()), length);
  return true;
}

}  // namespace

std::string foldedName(std::string_view utf8) {
  std::string folded;
  // Decomposed, an accent is a mark of its own that is left out below.
  if (!mapped(utf8, u8_casefold, UNINORM_NFD, folded)) folded = utf8;
  std::string out;
  out.reserve(folded.size());
  const uint8_t* at = bytesOf(folded);
  const uint8_t* const end = at + folded.size();
  while (at < end) {
    ucs4_t character = 0;
    // Bytes that are not UTF-8 come out as U+FFFD with a length of at least 1, so the loop moves
    // on and they are left out.
    const int length = u8_mbtouc(&character, at, static_cast<std::size_t>(end - at));
    // Some combining marks count as alphabetic too, hence the second test. "É" is folded to "e"
    // and U+0301, and only the "e" is kept.
    if (uc_is_property_alphabetic(character) || uc_is_property_numeric(character))
      if (!uc_is_general_category(character, UC_CATEGORY_M))
        out.append(reinterpret_cast<const char*>(at), static_cast<std::size_t>(length));
    at += length;
  }
  return out;
}

std::string inCapitals(std::string_view utf8) {
  std::string out;
  if (!mapped(utf8, u8_toupper, UNINORM_NFC, out)) out = utf8;
  return out;
}

bool isLatinText(std::string_view utf8) {
  const uint8_t* at = bytesOf(utf8);
  const uint8_t* const end = at + utf8.size();
  while (at < end) {
    ucs4_t character = 0;
    at += u8_mbtouc(&character, at, static_cast<std::size_t>(end - at));
    if (!uc_is_property_alphabetic(character)) continue;
    const uc_script_t* script = uc_script(character);
    // Common and Inherited belong to characters that several scripts share, so they do not speak
    // against Latin.
    if (script && std::string_view(script->name) != "Latin" &&
        std::string_view(script->name) != "Common" && std::string_view(script->name) != "Inherited")
      return false;
  }
  return true;
}

// There is one piece more than there are separators, so empty text gives one empty piece. The
// separator must not be empty, or the search would never move on.
std::vector<std::string_view> splitText(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find(separator, from);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(from));
      return pieces;
    }
    pieces.push_back(text.substr(from, end - from));
    from = end + separator.size();
  }
}

std::string_view withoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // In " ab " the first is 1 and the last 2, so 2 characters are taken.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace vt
