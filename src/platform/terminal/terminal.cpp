// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <utility>

#include "platform/posix/ending_signals.h"
#include "platform/posix/write_all.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_guard.h"
#include "platform/terminal/terminfo.h"

namespace vt {

namespace {

// A terminal that takes nothing has gone away; the next read ends the program.
void writeToTerminal(std::string_view bytes) {
  if (!bytes.empty()) writeAll(STDOUT_FILENO, bytes, DefaultStallLimit);
}

Millis now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Millis>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int pcToTerminal(int colour) {
  return (colour & 8) | ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

ColourMode colourModeOfTerminal() {
  const int colours = terminfo::number("colors");
  const int pairs = terminfo::number("pairs");
  if (terminfo::string("setaf").empty() || terminfo::string("setab").empty())
    return ColourMode::None;
  if (colours >= 16 && pairs > 128) return ColourMode::Sixteen;
  if (colours >= 8 && pairs >= 64) return ColourMode::Eight;
  return ColourMode::None;
}

// acsc pairs a VT100 line-drawing letter with the character the terminal uses for it.
std::array<char, 128> lineSetOfTerminal() {
  std::array<char, 128> lineSet{};
  const std::string pairs = terminfo::string("acsc");
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(pairs[i]);
    if (letter < lineSet.size()) lineSet[letter] = pairs[i + 1];
  }
  return lineSet;
}

// tmux erases in the background colour set, though its terminal types do not say so
// (checked with tmux 3.3a).
bool erasesInBackground(std::string_view type) {
  return terminfo::flag("bce") || type.starts_with("tmux");
}

TerminalControls controlsOfTerminal(bool utf8, std::string_view type) {
  TerminalControls c;
  c.moveTo = terminfo::string("cup");
  c.moveRight = terminfo::string("cuf");
  c.stepBack = terminfo::string("cub1");
  c.plain = terminfo::string("sgr0");
  c.bold = terminfo::string("bold");
  c.reverse = terminfo::string("rev");
  c.lineSetOn = terminfo::string("smacs");
  c.lineSetOff = terminfo::string("rmacs");
  c.hideCursor = terminfo::string("civis");
  c.showCursor = terminfo::string("cnorm");
  c.underlineCursor = terminfo::withNumber(terminfo::string("Ss"), 3);
  c.clearScreen = terminfo::string("clear");
  c.colourMode = colourModeOfTerminal();
  c.utf8 = utf8;
  c.lastCellScrolls = terminfo::flag("am") && !terminfo::flag("xenl");
  c.erasesInBackground = erasesInBackground(type);
  if (!utf8 && !c.lineSetOn.empty()) c.lineSet = lineSetOfTerminal();
  const std::string setForeground = terminfo::string("setaf");
  const std::string setBackground = terminfo::string("setab");
  const int foregrounds = c.colourMode == ColourMode::Sixteen ? 16 : 8;
  for (int colour = 0; colour < 16; ++colour)
    c.foreground[static_cast<std::size_t>(colour)] =
        terminfo::withNumber(setForeground, pcToTerminal(colour % foregrounds));
  for (int colour = 0; colour < 8; ++colour)
    c.background[static_cast<std::size_t>(colour)] =
        terminfo::withNumber(setBackground, pcToTerminal(colour));
  return c;
}

// The bytes of a locale with one byte a character, as the characters they stand for.
InputCharset charsetOfLocale(bool utf8) {
  InputCharset charset;
  charset.utf8 = utf8;
  if (utf8) return charset;
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const std::wint_t character = std::btowc(byte);
    if (character != WEOF) charset.highBytes[static_cast<std::size_t>(byte - 0x80)] = character;
  }
  return charset;
}

// Keys arrive as the terminal sends them, byte by byte and without echo; with break checking
// off the break key combination (and Ctrl-Z, Ctrl-\) arrive as characters.
termios rawModes(termios modes, bool breakCheck) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  if (breakCheck) modes.c_lflag |= ISIG;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

class TtyTerminal : public Terminal {
 public:
  TtyTerminal(bool utf8, std::string_view type, ScreenSize fallbackSize);
  ~TtyTerminal() override { leaveFullScreen(); }

  ScreenSize screenSize() override;
  void enterFullScreen() override;
  void passThrough(std::string_view bytes) override;
  void show(const Console& console) override;
  KeyEvent waitKey(const Console& console) override;
  std::optional<KeyEvent> typedKey() override;
  void bell() override;
  void setBreakCheck(bool on) override;
  void finish(const Console& console) override;

 private:
  void takeTerminal();
  void applyModes();
  void catchUp();
  void leaveFullScreen();
  std::optional<KeyEvent> nextKey();
  void readWaitingInput();
  void readBlock();
  void waitForInput();
  void take(const DecodedKeys& decoded);
  void appendGlyph(std::string& out, uint8_t code) const;
  std::string textColour(int foreground) const;
  std::string text(const Console& console, int row, int columns) const;
  void writeFarewell(const Console& console);

  const bool utf8_;
  const ScreenSize fallbackSize_;
  ScreenPainter painter_;
  std::string enterBytes_;  // what the program sets while it runs
  std::string leaveBytes_;  // and what undoes it, for every way out
  bool fullScreen_ = false;
  bool breakCheck_ = true;
  bool inputEnded_ = false;
  std::string pendingOutput_;  // a bell, sent with the next screen
  KeyDecoder decoder_;
  std::deque<KeyEvent> keys_;
};

// xterm: Alt sends Esc before the key instead of setting the eighth bit (mode 1036, saved and
// restored). A terminal that has bracketed paste sends pasted text between markers.
TtyTerminal::TtyTerminal(bool utf8, std::string_view type, ScreenSize fallbackSize)
    : utf8_(utf8),
      fallbackSize_(fallbackSize),
      painter_(controlsOfTerminal(utf8, type)),
      decoder_(charsetOfLocale(utf8)) {
  const TerminalControls& c = painter_.controls();
  enterBytes_ = terminfo::string("smcup") + (utf8 ? "" : terminfo::string("enacs")) +
                "\033[?1036s\033[?1036h" + terminfo::string("BE");
  const std::string defaultCursor = terminfo::withNumber(terminfo::string("Ss"), 0);
  leaveBytes_ = c.plain + c.lineSetOff + terminfo::string("BD") + defaultCursor + c.showCursor +
                terminfo::string("rmcup") + "\033[?1036r";
}

ScreenSize TtyTerminal::screenSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    return {size.ws_col, size.ws_row};
  return fallbackSize_;
}

void TtyTerminal::passThrough(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    if (code == '\a' || code == '\b' || code == '\n' || code == '\r')
      out += c;
    else
      appendGlyph(out, code);
  }
  writeToTerminal(out);
}

void TtyTerminal::enterFullScreen() {
  if (fullScreen_) return;
  // No signal may find the terminal changed before the guard knows how to undo it.
  const EndingSignalsHeld held;
  guard::activate(leaveBytes_);
  fullScreen_ = true;
  guard::takeContinued();
  guard::takeResize();
  takeTerminal();
}

// The program's modes and settings, at start and again after a stop; the screen is drawn
// afresh on the next show.
void TtyTerminal::takeTerminal() {
  applyModes();
  writeToTerminal(enterBytes_);
  painter_.restart(screenSize());
}

void TtyTerminal::applyModes() {
  termios modes{};
  if (guard::originalModes(modes)) {
    const termios raw = rawModes(modes, breakCheck_);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
}

void TtyTerminal::setBreakCheck(bool on) {
  breakCheck_ = on;
  if (fullScreen_) applyModes();
}

// After a stop the terminal is the shell's; after a resize its content is unknown.
void TtyTerminal::catchUp() {
  if (guard::takeContinued()) takeTerminal();
  if (guard::takeResize()) painter_.restart(screenSize());
}

// All in one write: a burst of drawing costs one update.
void TtyTerminal::show(const Console& console) {
  if (!fullScreen_) return;
  catchUp();
  std::string out = std::exchange(pendingOutput_, std::string());
  painter_.paint(console, out);
  writeToTerminal(out);
}

// Keys typed already come first, and the screen is drawn only when none are waiting, so a
// burst of keys is carried out before the terminal is sent the result.
KeyEvent TtyTerminal::waitKey(const Console& console) {
  for (;;) {
    if (const int signal = guard::exitSignal()) return KeyEvent::endOfInput(128 + signal);
    if (std::optional<KeyEvent> key = nextKey()) return *key;
    if (inputEnded_) return KeyEvent::endOfInput(1);
    show(console);
    waitForInput();
  }
}

// An end of input found here waits for the next waitKey, so a command is not cut short.
std::optional<KeyEvent> TtyTerminal::typedKey() {
  return nextKey();
}

std::optional<KeyEvent> TtyTerminal::nextKey() {
  if (keys_.empty()) readWaitingInput();
  if (keys_.empty()) return std::nullopt;
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void TtyTerminal::readWaitingInput() {
  if (!inputEnded_ && guard::inputWaiting()) readBlock();
  if (decoder_.pending() && now() >= decoder_.deadline()) take(decoder_.expire(now()));
}

// Only the end of input, a hang-up or a read error end the program; a byte that is no key
// is dropped by the decoder.
void TtyTerminal::readBlock() {
  std::array<uint8_t, 4096> bytes{};
  const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
  if (count > 0) {
    const Millis time = now();
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
      take(decoder_.feedByte(bytes[i], time));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputEnded_ = true;
  }
}

void TtyTerminal::waitForInput() {
  const int timeout =
      decoder_.pending() ? static_cast<int>(std::max<Millis>(0, decoder_.deadline() - now())) : -1;
  guard::waitForInput(timeout);
}

void TtyTerminal::take(const DecodedKeys& decoded) {
  for (int i = 0; i < decoded.count; ++i) keys_.push_back(decoded.keys[static_cast<size_t>(i)]);
}

void TtyTerminal::bell() {
  if (!fullScreen_) return writeToTerminal("\a");
  const std::string bel = terminfo::string("bel");
  pendingOutput_ += bel.empty() ? "\a" : bel;
}

void TtyTerminal::leaveFullScreen() {
  if (!fullScreen_) return;
  fullScreen_ = false;
  pendingOutput_.clear();
  writeToTerminal(leaveBytes_);
  guard::restoreModes();
  guard::deactivate();
}

// A byte as text outside the full screen, where the line-drawing set is not switched on.
void TtyTerminal::appendGlyph(std::string& out, uint8_t code) const {
  if (utf8_)
    appendUtf8(out, cp437ToUnicode(code));
  else
    out += cp437ToAscii(code);
}

// A text colour for writing after the full screen has ended, bright as bold where there are
// 8 colours.
std::string TtyTerminal::textColour(int foreground) const {
  const TerminalControls& c = painter_.controls();
  const std::string& colour = c.foreground[static_cast<size_t>(foreground & 15)];
  if (c.colourMode == ColourMode::None) return {};
  if (c.colourMode == ColourMode::Sixteen) return colour;
  return c.plain + ((foreground & 8) ? c.bold : "") + colour;
}

// A row as the terminal shows it outside the full screen, in its text colours, blanks at the
// end dropped.
std::string TtyTerminal::text(const Console& console, int row, int columns) const {
  while (columns > 0 && console.cellAt(columns, row).character == ' ') --columns;
  std::string out;
  int colour = -1;
  for (int x = 1; x <= columns; ++x) {
    const Cell& cell = console.cellAt(x, row);
    if (cell.foreground != colour) out += textColour(cell.foreground);
    colour = cell.foreground;
    appendGlyph(out, cell.character);
  }
  return out;
}

// Leaving the alternate screen brings back the screen from before the program; the farewell
// replaces it, with the rows above the cursor and the cursor where the console left it.
void TtyTerminal::writeFarewell(const Console& console) {
  const TerminalControls& c = painter_.controls();
  std::string out = c.clearScreen.empty() ? std::string("\033[H\033[2J") : c.clearScreen;
  const int cursorRow = console.screenCursorY();
  for (int y = 1; y < cursorRow; ++y) out += text(console, y, console.columns()) + "\r\n";
  out += text(console, cursorRow, console.screenCursorX() - 1) + c.plain;
  writeToTerminal(out);
}

void TtyTerminal::finish(const Console& console) {
  if (!fullScreen_) return;
  leaveFullScreen();
  writeFarewell(console);
}

}  // namespace

bool standardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

std::unique_ptr<Terminal> Terminal::open(const std::string& type, std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  // Only the character set: the program's own texts and number formats stay as they are.
  std::setlocale(LC_CTYPE, "");
  ScreenSize fallback;
  if (!terminfo::load(type, fallback.columns, fallback.rows)) {
    error = type.empty() ? std::string("the terminal type is not set (TERM)")
                         : "unknown terminal type \"" + type + "\"";
    return nullptr;
  }
  // Every cell is drawn at its place; a terminal that cannot be told where would garble it.
  if (terminfo::string("cup").empty()) {
    error = "the terminal type \"" + type + "\" cannot move the cursor (no \"cup\" capability)";
    return nullptr;
  }
  guard::install();
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return std::make_unique<TtyTerminal>(utf8, type, fallback);
}

}  // namespace vt
