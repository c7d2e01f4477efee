// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/missing_characters.h"
#include "core/status.h"

namespace vt {

// ---- characters as a reader counts them ----

// The characters of UTF-8 text as a reader sees them: grapheme clusters, so that a letter with
// its combining marks, a Hangul syllable, an emoji sequence joined by ZWJ or a flag is one
// character. A control character is one of its own (a CR LF two), as a printer takes it. A
// byte that is not UTF-8 counts as a character.
std::size_t characterCount(std::string_view utf8);
// The text's first `count` characters, all of it when it has no more.
std::string_view firstCharacters(std::string_view utf8, std::size_t count);

// The text with each letter and its combining marks composed into one character where Unicode
// has one (NFC): "e" and U+0301 become "é", as a file saved on a Mac writes it, so that a code
// page that has "é" prints it. From a byte that is not UTF-8 on, the text is left as it is.
std::string composed(std::string_view utf8);

// Whether a character shows as something by itself, so that a message may show it beside its
// code: not a control or format character, a blank or a combining mark.
bool showsByItself(char32_t character);

// ---- a printer's encoding ----

// UTF-8 text in the encoding of a printer that takes text: code page 437 (the default, the
// program's own table), UTF-8, or any other that iconv knows by name and that keeps ASCII as
// it is, as the printer text's blanks and line ends need. A character the encoding lacks
// becomes "?", and is noted. Copies share the converter; use one at a time.
class TextEncoder {
 public:
  // Code page 437.
  TextEncoder();
  // The encoding by the name iconv knows it by ("cp850", "ISO-8859-2", "utf-8"), in any letter
  // case; the problem names the name.
  static Parsed<TextEncoder> open(std::string_view name);

  // The name it was opened by, "cp437" for the default.
  const std::string& name() const { return name_; }

  // Appends the text in the encoding. A byte below 0x80 stays itself, control bytes too, so
  // that what the full screen holds reaches the printer as it always has.
  void append(std::string& out, std::string_view utf8, MissingCharacters* missing = nullptr) const;
  // The characters of the text as this printer prints them, one cell each: grapheme clusters
  // for UTF-8; else every character on its own (a combining mark is a "?" or a character of
  // the code page beside its letter).
  std::size_t width(std::string_view utf8) const;
  // The text's first characters that fill at most `cells` of them, and how many they fill.
  std::string_view cut(std::string_view utf8, std::size_t cells, std::size_t& filled) const;

 private:
  enum class Kind { Cp437, Utf8, Iconv };
  struct Converter;

  void appendByIconv(std::string& out, std::string_view utf8, MissingCharacters* missing) const;

  Kind kind_ = Kind::Cp437;
  std::string name_ = "cp437";
  std::shared_ptr<Converter> converter_;
};

}  // namespace vt
