// SPDX-License-Identifier: MIT
#include "files/address_list_decoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "core/label_job.h"

namespace vt {

namespace {

constexpr std::size_t BlockSize = 16 * 1024;

struct ByteOrderMark {
  std::string_view bytes;
  const char* encoding;  // empty for UTF-8
};
constexpr ByteOrderMark ByteOrderMarks[] = {
    {"\xEF\xBB\xBF", ""},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
};

// A character of UTF-16 or UTF-32 is skipped whole, so the rest stays in step.
std::size_t unitOf(const std::string& encoding) {
  std::string name;
  for (char c : encoding) name += lowerCaseLetter(c);
  if (name.find("32") != std::string::npos || name.find("ucs-4") != std::string::npos ||
      name.find("ucs4") != std::string::npos)
    return 4;
  if (name.find("16") != std::string::npos || name.find("ucs-2") != std::string::npos ||
      name.find("ucs2") != std::string::npos)
    return 2;
  return 1;
}

}  // namespace

bool isUtf8Name(std::string_view name) {
  std::string folded;
  for (char c : name) folded += lowerCaseLetter(c);
  return folded == "utf-8" || folded == "utf8";
}

bool knownEncoding(const std::string& name) {
  if (name.empty()) return false;
  const iconv_t handle = iconv_open("UTF-8", name.c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(handle);
  return true;
}

std::unique_ptr<Utf8Decoder> Utf8Decoder::open(const std::string& encoding) {
  const iconv_t handle = iconv_open("UTF-8", encoding.c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::unique_ptr<Utf8Decoder>(new Utf8Decoder(handle, unitOf(encoding)));
}

Utf8Decoder::~Utf8Decoder() {
  iconv_close(static_cast<iconv_t>(handle_));
}

std::size_t Utf8Decoder::decode(std::string_view in, bool last, std::string& out) {
  std::array<char, 4096> block;
  char* from = const_cast<char*>(in.data());  // iconv's signature; it only reads
  std::size_t left = in.size();
  while (left > 0) {
    char* to = block.data();
    std::size_t room = block.size();
    const std::size_t done = iconv(static_cast<iconv_t>(handle_), &from, &left, &to, &room);
    const int error = errno;
    out.append(block.data(), block.size() - room);
    if (done != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    if (error == EINVAL && !last) break;
    // Not valid, or cut off at the very end: each byte of it unreadable.
    const std::size_t skipped = std::min(error == EINVAL ? left : unit_, left);
    out.append(skipped, UnreadableByte);
    from += skipped;
    left -= skipped;
  }
  return in.size() - left;
}

std::string decodedText(std::string_view in, const std::string& encoding) {
  const std::unique_ptr<Utf8Decoder> decoder = Utf8Decoder::open(encoding);
  if (!decoder) return std::string(in);
  std::string out;
  decoder->decode(in, true, out);
  return out;
}

DecodedListBytes::DecodedListBytes(ListBytes& raw, std::string encoding)
    : raw_(raw), encoding_(isUtf8Name(encoding) ? std::string() : std::move(encoding)) {}

// The byte order mark is looked for in the first three bytes, however they arrive. Once a
// read has found the end, none follows: a terminal would wait again.
void DecodedListBytes::start() {
  started_ = true;
  in_.resize(BlockSize);
  std::size_t length = 0;
  while (!ended_ && length < 3) {
    const std::size_t got = raw_.read(in_.data() + length, in_.size() - length);
    ended_ = got == 0;
    length += got;
  }
  in_.resize(length);
  for (const ByteOrderMark& mark : ByteOrderMarks) {
    if (!std::string_view(in_).starts_with(mark.bytes)) continue;
    in_.erase(0, mark.bytes.size());
    encoding_ = mark.encoding;
    break;
  }
  if (!encoding_.empty()) decoder_ = Utf8Decoder::open(encoding_);
  if (!decoder_) encoding_.clear();
}

// More raw bytes after those left undecoded; false at the end.
bool DecodedListBytes::refill() {
  if (ended_) return false;
  const std::size_t kept = in_.size();
  in_.resize(kept + BlockSize);
  const std::size_t got = raw_.read(in_.data() + kept, BlockSize);
  in_.resize(kept + got);
  ended_ = got == 0;
  return !ended_;
}

std::size_t DecodedListBytes::read(char* buffer, std::size_t size) {
  if (!started_) start();
  if (!decoder_) {
    // UTF-8 goes on as it comes; only what the start read ahead is copied.
    if (in_.empty()) return ended_ ? 0 : raw_.read(buffer, size);
    const std::size_t count = std::min(size, in_.size());
    in_.copy(buffer, count);
    in_.erase(0, count);
    return count;
  }
  while (outAt_ == out_.size()) {
    out_.clear();
    outAt_ = 0;
    if (in_.empty() && !refill()) return 0;
    in_.erase(0, decoder_->decode(in_, ended_, out_));
    if (out_.empty() && !refill() && in_.empty()) return 0;
  }
  const std::size_t count = std::min(size, out_.size() - outAt_);
  out_.copy(buffer, count, outAt_);
  outAt_ += count;
  return count;
}

}  // namespace vt
