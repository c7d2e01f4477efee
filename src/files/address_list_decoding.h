// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/list_bytes.h"

namespace vt {

// A byte that never appears in UTF-8: what a byte the list's encoding cannot read becomes,
// so that the label lines count it and print "?" as they do any byte that is not UTF-8.
constexpr char UnreadableByte = '\xFF';

// Whether iconv can read text in this encoding ("cp1252", "latin1", "UTF-16LE").
bool knownEncoding(const std::string& name);
// "UTF-8" and "utf8" in any case: text read as it is.
bool isUtf8Name(std::string_view name);

// Text in an encoding turned into UTF-8 by iconv, a piece at a time.
class Utf8Decoder {
 public:
  // Null when iconv does not know the encoding.
  static std::unique_ptr<Utf8Decoder> open(const std::string& encoding);
  ~Utf8Decoder();
  Utf8Decoder(const Utf8Decoder&) = delete;
  Utf8Decoder& operator=(const Utf8Decoder&) = delete;

  // Appends the UTF-8 of `in` to out and returns how much of it was used: all of it but an
  // incomplete character at its end, which waits for the next piece unless this is the last.
  // A byte that is not valid in the encoding becomes UnreadableByte.
  std::size_t decode(std::string_view in, bool last, std::string& out);

 private:
  Utf8Decoder(void* handle, std::size_t unit) : handle_(handle), unit_(unit) {}
  void* handle_;
  std::size_t unit_;  // of the encoding's characters, which an unreadable one is skipped by
};

// Text in its own encoding: `in` whole in UTF-8, or unchanged where iconv does not know it.
std::string decodedText(std::string_view in, const std::string& encoding);

// A list's bytes in UTF-8. A byte order mark at the start decides the encoding (UTF-8,
// UTF-16 little or big endian) and is dropped; without one the list is in the encoding
// named, or UTF-8, whose bytes are handed on as they come.
class DecodedListBytes : public ListBytes {
 public:
  // An empty name is UTF-8; the name must be one knownEncoding() takes.
  DecodedListBytes(ListBytes& raw, std::string encoding);

  std::size_t read(char* buffer, std::size_t size) override;
  int result() override { return raw_.result(); }
  // The encoding the list is read in, once it has been read from; empty for UTF-8.
  const std::string& encoding() const { return encoding_; }

 private:
  void start();
  bool refill();

  ListBytes& raw_;
  std::string encoding_;
  std::unique_ptr<Utf8Decoder> decoder_;
  bool started_ = false;
  bool ended_ = false;
  std::string in_;   // raw bytes not yet decoded (or, for UTF-8, not yet handed on)
  std::string out_;  // decoded bytes not yet handed on
  std::size_t outAt_ = 0;
};

}  // namespace vt
