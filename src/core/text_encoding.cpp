// SPDX-License-Identifier: MIT
#include "core/text_encoding.h"

#include <iconv.h>
#include <unictype.h>
#include <unigbrk.h>
#include <uninorm.h>
#include <unistr.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/code_page.h"
#include "core/label_job.h"

namespace vt {

namespace {

bool isAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

bool isControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// The bytes of the first characters of a text, at most `limit` of them, and how many.
struct Span {
  std::size_t bytes = 0;
  std::size_t characters = 0;
};

// The length of a character below U+0300 (ASCII, Latin-1, the Latin extensions, the spacing
// modifiers) that begins the text, or 0 when it begins with another or with a byte that is no
// character. Two such characters are never one cluster (but for CR LF, which is two here), so
// most names of Europe's languages are counted without the rules of clusters.
std::size_t simpleCharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  const bool twoBytes = lead >= 0xC2 && lead < 0xCC && text.size() > 1 &&
                        (static_cast<unsigned char>(text[1]) & 0xC0) == 0x80;
  return twoBytes ? 2 : 0;
}

// Grapheme clusters by the rules of libunistring's u8_grapheme_breaks, which looks at the
// whole text (an emoji ZWJ sequence or a pair of flags needs more than two characters), but
// for control characters, which a printer takes one by one.
Span clusterSpan(std::string_view text, std::size_t limit) {
  // An ASCII character followed by another ends its cluster, so a run of them is counted at
  // once but for its last.
  const auto asciiRun =
      static_cast<std::size_t>(std::ranges::find_if_not(text, isAscii) - text.begin());
  if (asciiRun == text.size() || asciiRun > limit) {
    const std::size_t n = std::min(asciiRun, limit);
    return {n, n};
  }
  Span span;
  span.bytes = span.characters = asciiRun == 0 ? 0 : asciiRun - 1;
  // Simple characters one by one, while the one after each is simple too.
  std::size_t length = simpleCharacterLength(text.substr(span.bytes));
  while (length > 0 && span.characters < limit) {
    const std::size_t next = span.bytes + length;
    const std::size_t nextLength =
        next < text.size() ? simpleCharacterLength(text.substr(next)) : std::size_t{1};
    if (nextLength == 0) break;
    span.bytes = next;
    ++span.characters;
    length = next < text.size() ? nextLength : 0;
  }
  if (span.bytes == text.size() || span.characters == limit) return span;
  const std::string_view rest = text.substr(span.bytes);
  thread_local std::vector<char> breaks;
  breaks.resize(rest.size());
  u8_grapheme_breaks(reinterpret_cast<const uint8_t*>(rest.data()), rest.size(), breaks.data());
  // A byte that is not UTF-8 is a character of its own, as it is printed as one "?".
  for (std::size_t at = 0; at < rest.size() && span.characters < limit;) {
    const Utf8Character first = decodeUtf8(rest.substr(at));
    std::size_t end = at + first.length;
    if (first.valid && !isControlByte(static_cast<unsigned char>(rest[at])))
      while (end < rest.size() && !breaks[end] &&
             !isControlByte(static_cast<unsigned char>(rest[end]))) {
        const Utf8Character next = decodeUtf8(rest.substr(end));
        if (!next.valid) break;
        end += next.length;
      }
    ++span.characters;
    span.bytes += end - at;
    at = end;
  }
  return span;
}

// Characters one by one, as a single-byte code page prints them. The text is well-formed
// UTF-8, as the print pipeline holds it, so a character begins at every byte that does not
// continue one.
Span characterSpan(std::string_view text, std::size_t limit) {
  Span span;
  for (; span.bytes < text.size(); ++span.bytes) {
    if ((static_cast<unsigned char>(text[span.bytes]) & 0xC0) == 0x80) continue;
    if (span.characters == limit) break;
    ++span.characters;
  }
  return span;
}

constexpr std::size_t Unlimited = static_cast<std::size_t>(-1);

// The names of the encodings the program does without iconv, compared in any letter case.
bool isNamed(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::ranges::any_of(names, [name](std::string_view each) {
    return std::ranges::equal(name, each, {}, lowerCaseLetter, lowerCaseLetter);
  });
}

}  // namespace

std::string composed(std::string_view utf8) {
  // Only a byte from 0xCC up begins a character that may compose with the one before it.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<uint8_t>(c) < 0xCC; }))
    return std::string(utf8);
  const auto* const bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  // libunistring would put U+FFFD for a byte that is not UTF-8, which must be counted instead:
  // the text is composed as far as it is UTF-8 (a line held in part may end inside a
  // character), the rest left as it is.
  const uint8_t* const invalid = u8_check(bytes, utf8.size());
  const auto valid = invalid ? static_cast<std::size_t>(invalid - bytes) : utf8.size();
  std::size_t length = 0;
  uint8_t* const normal = u8_normalize(UNINORM_NFC, bytes, valid, nullptr, &length);
  if (!normal) return std::string(utf8);
  std::string text(reinterpret_cast<const char*>(normal), length);
  std::free(normal);
  text.append(utf8.substr(valid));
  return text;
}

std::size_t characterCount(std::string_view utf8) {
  return clusterSpan(utf8, Unlimited).characters;
}

std::string_view firstCharacters(std::string_view utf8, std::size_t count) {
  return utf8.substr(0, clusterSpan(utf8, count).bytes);
}

bool showsByItself(char32_t character) {
  return uc_is_graph(character) && !uc_is_general_category(character, UC_CATEGORY_M) &&
         !uc_is_general_category(character, UC_CATEGORY_Cf);
}

struct TextEncoder::Converter {
  explicit Converter(iconv_t opened) : cd(opened) {}
  ~Converter() { iconv_close(cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t cd;
};

TextEncoder::TextEncoder() = default;

Parsed<TextEncoder> TextEncoder::open(std::string_view name) {
  const std::string quoted = "'" + printableText(name) + "'";
  TextEncoder encoder;
  encoder.name_ = name;
  // iconv's IBM437 is passed over: the program's own table is what the full screen and the
  // message files have always held, and it keeps the bytes of a label exactly as they were.
  if (isNamed(name, {"cp437", "ibm437", "437"})) {
    encoder.name_ = "cp437";
    return encoder;
  }
  if (isNamed(name, {"utf-8", "utf8"})) {
    encoder.kind_ = Kind::Utf8;
    return encoder;
  }
  if (name.empty()) return Problem{"an empty name is no encoding"};
  // "cp850//TRANSLIT" would give other characters than "?" and note none of them.
  if (name.find('/') != std::string_view::npos)
    return Problem{quoted + " names iconv's options; name the encoding alone"};
  const iconv_t cd = iconv_open(std::string(name).c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return Problem{quoted + " is not an encoding iconv knows"};
  encoder.kind_ = Kind::Iconv;
  encoder.converter_ = std::make_shared<Converter>(cd);
  std::string ascii;
  for (int c = 1; c < 0x80; ++c) ascii += static_cast<char>(c);
  std::string encoded;
  encoder.appendByIconv(encoded, ascii, nullptr);
  if (encoded != ascii)
    return Problem{quoted + " does not keep ASCII as it is, which the printer text needs"};
  return encoder;
}

void TextEncoder::append(std::string& out, std::string_view utf8,
                         MissingCharacters* missing) const {
  if (kind_ == Kind::Utf8) {
    out.append(utf8);
    return;
  }
  if (kind_ == Kind::Iconv) {
    appendByIconv(out, utf8, missing);
    return;
  }
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t ascii = static_cast<std::size_t>(
        std::find_if_not(utf8.begin() + static_cast<std::ptrdiff_t>(at), utf8.end(), isAscii) -
        utf8.begin());
    out.append(utf8.substr(at, ascii - at));
    if (ascii == utf8.size()) break;
    const Utf8Character next = decodeUtf8(utf8.substr(ascii));
    const std::optional<uint8_t> code = next.valid ? unicodeToCp437(next.character) : std::nullopt;
    out += code ? static_cast<char>(*code) : '?';
    if (!code && next.valid && missing) missing->note(next.character);
    at = ascii + next.length;
  }
}

void TextEncoder::appendByIconv(std::string& out, std::string_view utf8,
                                MissingCharacters* missing) const {
  const iconv_t cd = converter_->cd;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[256];
  // Writes what the converter gave into buffer, and returns whether it stopped at a
  // character it cannot convert.
  const auto step = [&](char** in, std::size_t* inLeft) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t result = iconv(cd, in, inLeft, &to, &toLeft);
    const int error = errno;
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    return result == static_cast<std::size_t>(-1) && error != E2BIG;
  };
  // iconv takes its input as char** without writing through it.
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  while (inLeft > 0) {
    if (!step(&in, &inLeft)) continue;
    const Utf8Character next = decodeUtf8({in, inLeft});
    if (next.valid && missing) missing->note(next.character);
    // Back to the initial state, where "?" is itself.
    step(nullptr, nullptr);
    out += '?';
    in += next.length;
    inLeft -= next.length;
  }
  step(nullptr, nullptr);
}

std::size_t TextEncoder::width(std::string_view utf8) const {
  return kind_ == Kind::Utf8 ? characterCount(utf8) : characterSpan(utf8, Unlimited).characters;
}

std::string_view TextEncoder::cut(std::string_view utf8, std::size_t cells,
                                  std::size_t& filled) const {
  const Span span = kind_ == Kind::Utf8 ? clusterSpan(utf8, cells) : characterSpan(utf8, cells);
  filled = span.characters;
  return utf8.substr(0, span.bytes);
}

}  // namespace vt
