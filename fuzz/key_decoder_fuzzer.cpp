// SPDX-License-Identifier: MIT
// Any byte stream into the key decoder, with time passing at any point. Bytes below 128
// are typed; 0x80 to 0xBF let time pass (0 to 126 ms) with a check for an expired Esc;
// 0xC0 to 0xDF send the next byte as the terminal sends it, to be decoded as UTF-8; 0xE0 and
// up make one Unicode unit (any 32-bit value) of the next three bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/terminal/key_decoder.h"

namespace {

using vt::DecodedKeys;
using vt::KeyDecoder;
using vt::KeyEvent;
using vt::Millis;
using vt::fuzz::FuzzInput;

void checkKeys(const DecodedKeys& out) {
  FUZZ_CHECK(out.count >= 0 && out.count <= static_cast<int>(out.keys.size()));
  for (int i = 0; i < out.count; ++i) {
    const KeyEvent key = out.keys[static_cast<std::size_t>(i)];
    // Both zero would be the break key, which no terminal input makes.
    FUZZ_CHECK(key.character != 0 || key.scanCode != 0);
    FUZZ_CHECK(key.character == 0 || key.scanCode == 0);
  }
}

char32_t unicodeUnit(uint8_t first, FuzzInput& input) {
  char32_t unit = first & 0x3F;
  for (int i = 0; i < 3; ++i) unit = unit << 8 | input.byte();
  return unit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  KeyDecoder decoder;
  Millis now = 1000;
  while (!input.empty()) {
    const uint8_t byte = input.byte();
    if (byte >= 0x80 && byte < 0xC0) {
      now += (byte & 0x3F) * 2;
      checkKeys(decoder.expire(now));
      continue;
    }
    const bool raw = byte >= 0xC0 && byte < 0xE0;
    const char32_t unit = byte < 0x80 ? byte : raw ? input.byte() : unicodeUnit(byte, input);
    const bool waiting = decoder.pending();
    const DecodedKeys out =
        raw ? decoder.feedByte(static_cast<uint8_t>(unit), now) : decoder.feed(unit, now);
    checkKeys(out);
    // A printable character typed outside a sequence is that character, at once.
    if (!waiting && unit >= 0x20 && unit < 0x7F) {
      FUZZ_CHECK(out.count == 1);
      FUZZ_CHECK(out.keys[0].character == unit && out.keys[0].scanCode == 0);
      FUZZ_CHECK((out.keys[0].paste != 0) == decoder.inPaste());
    }
  }
  // Whatever was left waiting resolves once its time is up.
  checkKeys(decoder.expire(now + KeyDecoder::EscapeTimeout));
  FUZZ_CHECK(!decoder.pending());
  return 0;
}
