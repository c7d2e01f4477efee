// SPDX-License-Identifier: MIT
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "input/key_codes.h"

namespace vt {

// Feeds KeyDecoder with Unicode units, raw bytes and made-up times and compares the key events
// that come out. The tables run through decode or decodeBytes, which send a whole case at one
// moment and then let the escape timeout pass; the timing and robustness tests call the decoder
// directly, because there the moment of each call matters. Every case builds its own decoder, so
// no waiting Esc, open sequence or paste number carries over to the next. The PrintTo overloads
// make GoogleTest show events and cases readably when an expectation fails.
void PrintTo(const KeyEvent& key, std::ostream* os) {
  *os << "{" << int(key.character) << ", " << int(key.scanCode);
  // A paste of zero means a typed key and is left out, so a typed a prints as {97, 0} and one from
  // the first paste as {97, 0, paste 1}.
  if (key.paste) *os << ", paste " << int(key.paste);
  *os << "}";
}

namespace {

// A character key has scan code 0, and a key built by scan has character 0. The editor key test
// relies on this to tell the two kinds apart.
KeyEvent ch(int c) {
  return KeyEvent{static_cast<uint8_t>(c), 0};
}
KeyEvent scan(int s) {
  return KeyEvent{0, static_cast<uint8_t>(s)};
}
// Works on a copy, so it can wrap ch or scan directly inside a table row.
KeyEvent pasted(KeyEvent key, int paste) {
  key.paste = static_cast<uint8_t>(paste);
  return key;
}

// Feeds the units all at once, as a terminal sends a key's sequence, then lets the escape
// timeout pass.
std::vector<KeyEvent> decode(const std::u32string& units) {
  // A new decoder for each call also restarts the paste numbers, which is why the table can expect
  // 1 for the first paste of every row.
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  // One call may give several keys or none, so only the first count entries are taken. A late
  // letter after a waiting Esc, for instance, gives two.
  auto take = [&](const DecodedKeys& decoded) {
    for (int i = 0; i < decoded.count; ++i) keys.push_back(decoded.keys[static_cast<size_t>(i)]);
  };
  // Every unit gets the same time, so the timeout can't split a sequence.
  for (char32_t unit : units) take(decoder.feed(unit, 1000));
  // Some input is settled only here: a lone Esc comes out as 27, and Esc followed by O or [
  // becomes Alt with that key, since until now it could have been the start of a longer sequence.
  take(decoder.expire(1000 + KeyDecoder::EscapeTimeout));
  // An ASSERT would not compile here, as it needs a function that returns void.
  EXPECT_FALSE(decoder.pending());
  return keys;
}

struct Case {
  const char* name;
  std::u32string units;
  std::vector<KeyEvent> keys;
};

// Without this overload GoogleTest would print the parameter as a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class KeyDecoderTable : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, DecodesTheSequence) {
  EXPECT_EQ(decode(GetParam().units), GetParam().keys) << GetParam().name;
}

// Some literals are cut after an escape because \x takes in every hex digit that follows: "\x1ba"
// would be one character, not Esc and a. In sequences with a modifier, the number is 1 plus 1 for
// Shift, 2 for Alt and 4 for Ctrl. So 15;7 is F5 with Alt and Ctrl, and gives 108, the same as
// 15;3. In the paste row, CR LF makes one key but LF CR makes two, and the LF typed after the
// paste is a key of its own although a pasted CR came just before it.
const Case Cases[] = {
    // Characters
    {"printable", U"aZ~ ", {ch('a'), ch('Z'), ch('~'), ch(' ')}},
    {"backspace 127", U"\x7f", {ch(8)}},
    {"ctrl-h", U"\x08", {ch(8)}},
    {"enter", U"\r", {ch(13)}},
    {"line feed, as the keypad's Enter and typed-ahead Enter arrive", U"\n", {ch(13)}},
    {"tab", U"\t", {ch(9)}},
    {"ctrl letters", U"\x01\x03\x05\x17\x1a", {ch(1), ch(3), ch(5), ch(23), ch(26)}},
    {"utf-8 e acute", U"\u00e9", {ch(130)}},
    {"guillemets", U"\u00ab\u00bb", {ch(174), ch(175)}},
    {"box drawing", U"\u2554", {ch(201)}},
    {"not in the code page", U"\u20ac\U0001F600", {}},
    {"a glyph of a control code is not a control code", U"\u263a\u2302", {}},
    {"C1 control", U"\u009b", {}},
    // Esc and Alt
    {"lone esc", U"\x1b", {ch(27)}},
    {"two escs", U"\x1b\x1b", {ch(27), ch(27)}},
    {"alt+n", U"\x1bn", {scan(49)}},
    {"alt+shift+n", U"\x1bN", {scan(49)}},
    {"alt+m", U"\x1bm", {scan(50)}},
    {"alt+q p a l z",
     U"\x1bq\x1bp\x1b"
     U"a\x1bl\x1bz",
     {scan(16), scan(25), scan(30), scan(38), scan(44)}},
    {"alt+1 and alt+0",
     U"\x1b"
     U"1\x1b"
     U"0",
     {scan(120), scan(129)}},
    {"alt+o alone", U"\x1bO", {scan(24)}},
    {"alt+[ alone", U"\x1b[", {scan(26)}},
    {"esc then ctrl-c", U"\x1b\x03", {ch(27), ch(3)}},
    // Cursor and editing keys
    {"arrows", U"\x1b[A\x1b[B\x1b[C\x1b[D", {scan(72), scan(80), scan(77), scan(75)}},
    {"arrows, application mode", U"\x1bOA\x1bOD", {scan(72), scan(75)}},
    {"ctrl+left", U"\x1b[1;5D", {scan(115)}},
    {"ctrl+right", U"\x1b[1;5C", {scan(116)}},
    {"shift+left is left", U"\x1b[1;2D", {scan(75)}},
    {"home variants", U"\x1b[H\x1b[1~\x1b[7~\x1bOH", {scan(71), scan(71), scan(71), scan(71)}},
    {"end variants", U"\x1b[F\x1b[4~\x1b[8~\x1bOF", {scan(79), scan(79), scan(79), scan(79)}},
    {"insert delete pgup pgdn",
     U"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {scan(82), scan(83), scan(73), scan(81)}},
    {"ctrl+home end pgup pgdn",
     U"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
     {scan(119), scan(117), scan(132), scan(118)}},
    {"shift+tab", U"\x1b[Z", {scan(15)}},
    {"keypad enter, application mode", U"\x1bOM", {ch(13)}},
    {"rxvt ctrl+left and ctrl+right", U"\x1bOd\x1bOc", {scan(115), scan(116)}},
    // Function keys
    {"f1-f4", U"\x1bOP\x1bOQ\x1bOR\x1bOS", {scan(59), scan(60), scan(61), scan(62)}},
    {"f5 f10 f11 f12",
     U"\x1b[15~\x1b[21~\x1b[23~\x1b[24~",
     {scan(63), scan(68), scan(133), scan(134)}},
    {"shift+f1", U"\x1b[1;2P", {scan(84)}},
    {"shift+f10", U"\x1b[21;2~", {scan(93)}},
    {"ctrl+f1 ctrl+f10", U"\x1b[1;5P\x1b[21;5~", {scan(94), scan(103)}},
    {"alt+f1", U"\x1b[1;3P", {scan(104)}},
    {"alt+f5", U"\x1b[15;3~", {scan(108)}},
    {"alt+f9", U"\x1b[20;3~", {scan(112)}},
    {"alt+f10", U"\x1b[21;3~", {scan(113)}},
    {"alt wins over ctrl", U"\x1b[15;7~", {scan(108)}},
    {"old xterm modifier in ss3", U"\x1bO2P", {scan(84)}},
    // The Linux console
    {"linux f1-f5", U"\x1b[[A\x1b[[E", {scan(59), scan(63)}},
    {"linux f1-f4 as 11-14", U"\x1b[11~\x1b[14~", {scan(59), scan(62)}},
    {"linux shift+f3 and shift+f10", U"\x1b[25~\x1b[34~", {scan(86), scan(93)}},
    // Sequences that are no key
    {"unknown csi dropped whole", U"\x1b[99~x", {ch('x')}},
    {"unknown final", U"\x1b[1;5Yq", {ch('q')}},
    {"private parameters", U"\x1b[?1;2cA", {ch('A')}},
    {"mouse report", U"\x1b[<0;10;5Mz", {ch('z')}},
    {"intermediate byte", U"\x1b[2 qk", {ch('k')}},
    {"too many parameters", U"\x1b[1;2;3;4;5~", {}},
    {"overlong parameter", U"\x1b[99999999999999999999~", {}},
    {"unknown ss3", U"\x1bO~", {}},
    {"control byte ends a sequence and counts", U"\x1b[1;\r", {ch(13)}},
    {"esc restarts a sequence", U"\x1b[1;\x1b[A", {scan(72)}},
    {"unknown linux key", U"\x1b[[Zb", {ch('b')}},
    // Bracketed paste
    {"pasted keys carry their paste",
     U"\x1b[200~a\x1b[D\x1b[201~b",
     {pasted(ch('a'), 1), pasted(scan(75), 1), ch('b')}},
    {"each paste has its own number",
     U"\x1b[200~a\x1b[201~\x1b[200~b\x1b[201~",
     {pasted(ch('a'), 1), pasted(ch('b'), 2)}},
    {"a pasted CR LF is one line break",
     U"\x1b[200~a\r\nb\n\rc\r\x1b[201~\n",
     {pasted(ch('a'), 1), pasted(ch(13), 1), pasted(ch('b'), 1), pasted(ch(13), 1),
      pasted(ch(13), 1), pasted(ch('c'), 1), pasted(ch(13), 1), ch(13)}},
    {"typed CR LF is two keys", U"\r\n", {ch(13), ch(13)}},
    {"an esc left waiting in a paste belongs to it", U"\x1b[200~\x1b", {pasted(ch(27), 1)}},
};

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
// The index keeps apart names that become equal once their other characters are replaced: "ctrl-h"
// turns into ctrl_h_2.
std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  // The cast to unsigned char matters because isalnum is undefined for negative values other than
  // EOF.
  for (const char* c = info.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, testing::ValuesIn(Cases), caseName);

// The name is used unchanged as the test's name, so it may hold only letters, digits and
// underscores.
struct ByteCase {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> keys;
};

void PrintTo(const ByteCase& c, std::ostream* os) {
  *os << c.name;
}

// What a terminal sends, byte by byte, to a decoder with the given charset.
std::vector<KeyEvent> decodeBytes(const std::string& bytes, InputCharset charset) {
  KeyDecoder decoder(charset);
  std::vector<KeyEvent> keys;
  auto take = [&](const DecodedKeys& decoded) {
    for (int i = 0; i < decoded.count; ++i) keys.push_back(decoded.keys[static_cast<size_t>(i)]);
  };
  // The cast turns 0xc3 into 195 whether or not char is signed.
  for (char byte : bytes) take(decoder.feedByte(static_cast<uint8_t>(byte), 1000));
  // Releases an Esc still waiting at the end, which the row with an invalid byte after Esc
  // expects.
  take(decoder.expire(1000 + KeyDecoder::EscapeTimeout));
  return keys;
}

class Utf8Bytes : public testing::TestWithParam<ByteCase> {};

TEST_P(Utf8Bytes, DecodeToTheirCharacterOrNothing) {
  EXPECT_EQ(decodeBytes(GetParam().bytes, InputCharset{}), GetParam().keys);
}

// The plain letter at the end of many rows shows that the decoder is in step again after bad
// bytes. The overlong row spells a slash in three and in four bytes, and neither may come out as
// one; the surrogate row encodes U+D800, and the row beyond Unicode U+110000. A lead byte that
// cuts another short still begins its own character: after e2, the pair c3 a9 gives 130.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Bytes,
    testing::Values(ByteCase{"two_bytes", "\xc3\xa9", {ch(130)}},
                    ByteCase{"three_bytes", "\xe2\x95\x94\xc2\xab", {ch(201), ch(174)}},
                    ByteCase{"four_bytes_not_in_the_code_page",
                             "\xf0\x9f\x98\x80"
                             "x",
                             {ch('x')}},
                    ByteCase{"bytes_never_in_utf8",
                             "\xff\xfe\xc0\xc1\xf5"
                             "a",
                             {ch('a')}},
                    ByteCase{"lone_continuation",
                             "\xa9"
                             "b",
                             {ch('b')}},
                    ByteCase{"cut_short_by_ascii",
                             "\xc3"
                             "a\xe2\x95"
                             "b",
                             {ch('a'), ch('b')}},
                    ByteCase{"cut_short_by_a_lead", "\xe2\xc3\xa9", {ch(130)}},
                    ByteCase{"overlong",
                             "\xe0\x80\xaf\xf0\x80\x80\xaf"
                             "c",
                             {ch('c')}},
                    ByteCase{"surrogate",
                             "\xed\xa0\x80"
                             "d",
                             {ch('d')}},
                    ByteCase{"beyond_unicode",
                             "\xf4\x90\x80\x80"
                             "e",
                             {ch('e')}},
                    ByteCase{"invalid_bytes_leave_an_esc_waiting", "\x1b\xff", {ch(27)}},
                    ByteCase{
                        "keys_around_invalid_bytes", "\x1b[D\xff\x1b[C", {scan(75), scan(77)}}),
    [](const auto& p) { return std::string(p.param.name); });

// A locale of one byte a character: the bytes it has no character for are dropped.
TEST(SingleByteCharset, DecodesOnlyTheBytesItHas) {
  // An empty table has no character for any byte from 128 up, so of the three high bytes and the x
  // only the x remains.
  InputCharset ascii{false, {}};
  EXPECT_EQ(decodeBytes("\xc3\xa9"
                        "x\xe9",
                        ascii),
            std::vector<KeyEvent>{ch('x')});
  InputCharset latin1{false, {}};
  // The table is indexed from byte 0x80, and Latin-1 gives each byte the code point of the same
  // value: 0xe9 is found at index 105. Byte 0x80 thus becomes a C1 control, which yields no key.
  for (char32_t c = 0; c < 128; ++c) latin1.highBytes[c] = 0x80 + c;
  EXPECT_EQ(decodeBytes("\xe9\xab\x80", latin1), (std::vector<KeyEvent>{ch(130), ch(174)}));
}

TEST(KeyDecoderTiming, EscWaitsForItsTimeout) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.feed(0x1b, 100).count, 0);
  ASSERT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.deadline(), 100 + KeyDecoder::EscapeTimeout);
  // One unit before the deadline the Esc must still wait; at the deadline itself it is released.
  EXPECT_EQ(decoder.expire(100 + KeyDecoder::EscapeTimeout - 1).count, 0);
  DecodedKeys keys = decoder.expire(100 + KeyDecoder::EscapeTimeout);
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.keys[0], ch(27));
  EXPECT_FALSE(decoder.pending());
}

// No expire comes between the two calls, so feed itself has to notice that the time has run out
// and return the old Esc ahead of the new letter.
TEST(KeyDecoderTiming, ALetterAfterTheTimeoutIsNotAlt) {
  KeyDecoder decoder;
  decoder.feed(0x1b, 100);
  DecodedKeys keys = decoder.feed('n', 100 + KeyDecoder::EscapeTimeout + 5);
  ASSERT_EQ(keys.count, 2);
  EXPECT_EQ(keys.keys[0], ch(27));
  EXPECT_EQ(keys.keys[1], ch('n'));
}

TEST(KeyDecoderTiming, ALetterWithinTheTimeoutIsAlt) {
  KeyDecoder decoder;
  decoder.feed(0x1b, 100);
  DecodedKeys keys = decoder.feed('n', 100 + KeyDecoder::EscapeTimeout - 10);
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.keys[0], scan(49));
}

TEST(KeyDecoderTiming, AStalledSequenceIsDropped) {
  KeyDecoder decoder;
  for (char32_t unit : U"\x1b[1;5") decoder.feed(unit, 100);
  EXPECT_EQ(decoder.expire(200).count, 0);
  DecodedKeys keys = decoder.feed('D', 200);
  ASSERT_EQ(keys.count, 1);
  EXPECT_EQ(keys.keys[0], ch('D'));
}

// The keys the line editor acts on, through the whole path from bytes to KeyCode.
TEST(KeyDecoderEditorKeys, GiveTheEditorsKeyCodes) {
  struct EditorKey {
    std::u32string units;
    KeyCode code;
  } const keys[] = {
      {U"\x1b[1~", Key::Home},       {U"\x1b[4~", Key::End},
      {U"\x1b[D", Key::Left},        {U"\x1b[C", Key::Right},
      {U"\x1b[1;5D", Key::CtrlLeft}, {U"\x1b[1;5C", Key::CtrlRight},
      {U"\x1b[2~", Key::Insert},     {U"\x1b[3~", Key::Delete},
      {U"\x7f", Key::Backspace},     {U"\x17", Key::CtrlW},
      {U"\x05", Key::CtrlE},         {U"\x1b", Key::Esc},
      {U"\r", Key::Enter},           {U" ", Key::Space},
  };
  for (const EditorKey& key : keys) {
    std::vector<KeyEvent> events = decode(key.units);
    // Has to stop the test on failure, since the next line reads the first event.
    ASSERT_EQ(events.size(), 1u);
    const KeyEvent e = events[0];
    // A nonzero character is its own key code; otherwise the scan code is translated.
    EXPECT_EQ(e.character ? KeyCode(e.character) : keyOfScanCode(e.scanCode), key.code);
  }
}

// Any stream of input ends in a known state: nothing pending after the timeout, and the next
// plain character comes through as itself.
TEST(KeyDecoderRobustness, RecoversFromAnyPrefix) {
  // The fixed seed makes all 2000 runs the same each time, so a failure can be repeated. The
  // unsigned arithmetic wraps around by definition.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  // Mostly units that open, continue or end a sequence. With no 2 or 0 among them a bracketed
  // paste can't begin, so the final x is expected as a typed key.
  const char32_t alphabet[] = {0x1b, '[', 'O', ';', '1',  '5',  '~',
                               'A',  'P', '?', ' ', 0x7f, 0xe9, 0x80};
  for (int run = 0; run < 2000; ++run) {
    KeyDecoder decoder;
    const int length = static_cast<int>(next() % 12);
    for (int i = 0; i < length; ++i) decoder.feed(alphabet[next() % std::size(alphabet)], 0);
    // Without this an Esc left at the end would turn the x below into Alt+x. A run of length 0
    // expires a decoder that was never fed.
    decoder.expire(KeyDecoder::EscapeTimeout);
    ASSERT_FALSE(decoder.pending());
    DecodedKeys keys = decoder.feed('x', KeyDecoder::EscapeTimeout);
    ASSERT_EQ(keys.count, 1);
    EXPECT_EQ(keys.keys[0], ch('x'));
  }
}

}  // namespace
}  // namespace vt
