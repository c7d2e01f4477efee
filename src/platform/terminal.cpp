#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/terminal_guard.h"
#include "platform/terminfo.h"
#include "platform/write_all.h"

namespace vt {

namespace {

// A terminal that takes nothing has gone away; the next read ends the program.
void writeToTerminal(std::string_view bytes) {
  writeAll(STDOUT_FILENO, bytes);
}

Millis now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Millis>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int pcToCurses(int colour) {
  return (colour & 8) | ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

// A byte as a plain character where the locale has no Unicode.
char narrowCharacter(uint8_t code) {
  const NarrowGlyph glyph = cp437ToNarrow(code);
  if (glyph.arms == 0) return glyph.ascii;
  if (glyph.arms == (ArmLeft | ArmRight)) return '-';
  if (glyph.arms == (ArmUp | ArmDown)) return '|';
  return '+';
}

chtype lineCharacter(uint8_t arms) {
  switch (arms) {
    case ArmUp | ArmDown:
      return ACS_VLINE;
    case ArmLeft | ArmRight:
      return ACS_HLINE;
    case ArmDown | ArmRight:
      return ACS_ULCORNER;
    case ArmDown | ArmLeft:
      return ACS_URCORNER;
    case ArmUp | ArmRight:
      return ACS_LLCORNER;
    case ArmUp | ArmLeft:
      return ACS_LRCORNER;
    case ArmUp | ArmDown | ArmRight:
      return ACS_LTEE;
    case ArmUp | ArmDown | ArmLeft:
      return ACS_RTEE;
    case ArmDown | ArmLeft | ArmRight:
      return ACS_TTEE;
    case ArmUp | ArmLeft | ArmRight:
      return ACS_BTEE;
    default:
      return ACS_PLUS;
  }
}

enum class ColourMode { None, Eight, Sixteen };

// What the terminal was last sent: where its cursor stands and the colours it writes with.
struct Pen {
  int x = -1;  // -1: unknown
  int y = -1;
  int look = -1;     // foreground | background << 4; -1: unknown
  int lineSet = -1;  // the line-drawing character set: -1 unknown, 0 off, 1 on
};

// The terminal's own control strings, looked up once.
struct Controls {
  std::string moveTo, stepBack, plain, bold, reverse, lineSetOn, lineSetOff;
  std::string hideCursor, showCursor, underlineCursor, defaultCursor, clearScreen;
  std::array<std::string, 16> foreground;
  std::array<std::string, 8> background;
  bool lastCellScrolls = false;
};

class CursesTerminal : public Terminal {
 public:
  CursesTerminal(bool utf8, ScreenSize fallbackSize) : utf8_(utf8), fallbackSize_(fallbackSize) {}
  ~CursesTerminal() override { restore(); }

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
  void applyInputMode();
  void startColours();
  void prepareControls();
  void movePen(std::string& out, int x, int y);
  void setLook(std::string& out, int look);
  void setLineSet(std::string& out, bool on);
  void putGlyph(std::string& out, uint8_t character);
  void writeCell(std::string& out, int x, int y, const Cell& cell);
  void showCursor(std::string& out, const Console& console);
  void homeForCurses();
  void repaintAfterResize();
  void readInput();
  void readAvailable();
  void take(const DecodedKeys& decoded);
  void exitOnSignal();
  void restore();
  std::string textColour(int foreground) const;
  std::string text(const Console& console, int row, int columns) const;
  void writeFarewell(const Console& console);

  const bool utf8_;
  const ScreenSize fallbackSize_;
  bool fullScreen_ = false;
  bool breakCheck_ = true;
  ColourMode colourMode_ = ColourMode::None;
  Controls controls_;
  std::vector<Cell> shown_;
  bool shownValid_ = false;
  uint64_t shownRevision_ = 0;
  int shownCursor_ = -1;  // -1 unknown, 0 hidden, 1 visible
  bool underlineSent_ = false;
  Pen pen_;
  KeyDecoder decoder_;
  std::deque<KeyEvent> keys_;
  int emptyReads_ = 0;
};

ScreenSize CursesTerminal::screenSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    return {size.ws_col, size.ws_row};
  return fallbackSize_;
}

void CursesTerminal::passThrough(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto code = static_cast<uint8_t>(c);
    if (code == '\a' || code == '\b' || code == '\n' || code == '\r')
      out += c;
    else if (utf8_)
      appendUtf8(out, cp437ToUnicode(code));
    else
      out += narrowCharacter(code);
  }
  writeToTerminal(out);
}

void CursesTerminal::enterFullScreen() {
  if (fullScreen_) return;
  // No signal may find the terminal changed before the guard knows how to undo it.
  const guard::EndingSignalsHeld held;
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    std::fputs("vellotagger: cannot start the terminal\n", stderr);
    std::exit(1);
  }
  fullScreen_ = true;
  applyInputMode();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // our own decoder reads the keys; keypad mode changes what they send
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  startColours();
  prepareControls();
  // Curses clears the screen once; from here on the grid is sent by hand, so curses must
  // believe its cursor at home whenever it writes (homeForCurses).
  refresh();
  guard::activate(controls_.defaultCursor + controls_.plain + controls_.showCursor +
                  terminfo::string("rmcup") + "\033[?1036r");
  // xterm: Alt sends Esc before the key instead of setting the eighth bit.
  writeToTerminal("\033[?1036s\033[?1036h");
}

void CursesTerminal::applyInputMode() {
  if (breakCheck_) {
    noraw();
    cbreak();
  } else {
    raw();
  }
}

void CursesTerminal::setBreakCheck(bool on) {
  breakCheck_ = on;
  if (fullScreen_) applyInputMode();
}

void CursesTerminal::startColours() {
  colourMode_ = ColourMode::None;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS > 128) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(pcToCurses(fg)),
                  static_cast<short>(pcToCurses(bg)));
    colourMode_ = ColourMode::Sixteen;
  } else if (COLOR_PAIRS >= 64) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0: light grey on black
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 8; ++fg)
        if (bg * 8 + (fg ^ 7) != 0)
          init_pair(static_cast<short>(bg * 8 + (fg ^ 7)), static_cast<short>(pcToCurses(fg)),
                    static_cast<short>(pcToCurses(bg)));
    colourMode_ = ColourMode::Eight;
  }
}

void CursesTerminal::prepareControls() {
  Controls& c = controls_;
  c.moveTo = terminfo::string("cup");
  c.stepBack = terminfo::string("cub1");
  c.plain = terminfo::string("sgr0");
  c.bold = terminfo::string("bold");
  c.reverse = terminfo::string("rev");
  c.lineSetOn = terminfo::string("smacs");
  c.lineSetOff = terminfo::string("rmacs");
  c.hideCursor = terminfo::string("civis");
  c.showCursor = terminfo::string("cnorm");
  c.underlineCursor = terminfo::withNumber(terminfo::string("Ss"), 3);
  c.defaultCursor = terminfo::withNumber(terminfo::string("Ss"), 0);
  c.clearScreen = terminfo::string("clear");
  c.lastCellScrolls = terminfo::flag("am") && !terminfo::flag("xenl");
  const std::string setForeground = terminfo::string("setaf");
  const std::string setBackground = terminfo::string("setab");
  const int foregrounds = colourMode_ == ColourMode::Sixteen ? 16 : 8;
  for (int colour = 0; colour < 16; ++colour)
    c.foreground[static_cast<size_t>(colour)] =
        terminfo::withNumber(setForeground, pcToCurses(colour % foregrounds));
  for (int colour = 0; colour < 8; ++colour)
    c.background[static_cast<size_t>(colour)] =
        terminfo::withNumber(setBackground, pcToCurses(colour));
}

void CursesTerminal::movePen(std::string& out, int x, int y) {
  if (pen_.x == x && pen_.y == y) return;
  if (pen_.y == y && pen_.x == x + 1 && !controls_.stepBack.empty())
    out += controls_.stepBack;
  else
    out += terminfo::withNumbers(controls_.moveTo, y, x);
  pen_.x = x;
  pen_.y = y;
}

// Only the colours that differ from the pen's are sent; bold and reverse can only be turned
// off all at once, with the plain rendition.
void CursesTerminal::setLook(std::string& out, int look) {
  if (look == pen_.look) return;
  const Controls& c = controls_;
  const int fg = look & 15;
  const int bg = look >> 4;
  int oldFg = pen_.look < 0 ? -1 : pen_.look & 15;
  int oldBg = pen_.look < 0 ? -1 : pen_.look >> 4;
  if (colourMode_ != ColourMode::Sixteen &&
      (oldFg < 0 || ((fg ^ oldFg) & 8) != 0 || colourMode_ == ColourMode::None)) {
    out += c.plain + ((fg & 8) ? c.bold : "");
    if (colourMode_ == ColourMode::None && bg != 0) out += c.reverse;
    oldFg = oldBg = -1;
    pen_.lineSet = -1;
  }
  if (colourMode_ != ColourMode::None) {
    if (fg != oldFg) out += c.foreground[static_cast<size_t>(fg)];
    if (bg != oldBg) out += c.background[static_cast<size_t>(bg)];
  }
  pen_.look = look;
}

void CursesTerminal::setLineSet(std::string& out, bool on) {
  if (pen_.lineSet == (on ? 1 : 0)) return;
  out += on ? controls_.lineSetOn : controls_.lineSetOff;
  pen_.lineSet = on ? 1 : 0;
}

void CursesTerminal::putGlyph(std::string& out, uint8_t character) {
  if (utf8_) return appendUtf8(out, cp437ToUnicode(character));
  const NarrowGlyph glyph = cp437ToNarrow(character);
  const chtype line = glyph.arms ? lineCharacter(glyph.arms) : 0;
  setLineSet(out, (line & A_ALTCHARSET) != 0);
  out += line ? static_cast<char>(line & A_CHARTEXT) : glyph.ascii;
}

// After the last column the terminal's cursor waits to wrap: its place is unknown.
void CursesTerminal::writeCell(std::string& out, int x, int y, const Cell& cell) {
  movePen(out, x, y);
  setLook(out, (cell.foreground & 15) | (cell.background & 7) << 4);
  putGlyph(out, cell.character);
  pen_.x = x + 1 < COLS ? x + 1 : -1;
}

// Only the cells that changed since the last time are sent, all in one write.
void CursesTerminal::show(const Console& console) {
  const int columns = console.columns();
  const int rows = console.rows();
  const auto size = static_cast<size_t>(columns * rows);
  std::string out;
  if (!shownValid_ || console.revision() != shownRevision_) {
    if (!shownValid_ || shown_.size() != size) shown_.assign(size, Cell{0, 255, 255});
    shownValid_ = true;
    shownRevision_ = console.revision();
    for (int y = 0; y < rows && y < LINES; ++y) {
      for (int x = 0; x < columns && x < COLS; ++x) {
        if (controls_.lastCellScrolls && y == LINES - 1 && x == COLS - 1) continue;
        const Cell& cell = console.cellAt(x + 1, y + 1);
        Cell& seen = shown_[static_cast<size_t>(y * columns + x)];
        if (cell == seen) continue;
        writeCell(out, x, y, cell);
        seen = cell;
      }
    }
  }
  showCursor(out, console);
  writeToTerminal(out);
}

// The cursor shape stays while the cursor is hidden, so the underline is sent once.
void CursesTerminal::showCursor(std::string& out, const Console& console) {
  const int visible = console.cursorVisible() ? 1 : 0;
  if (visible) movePen(out, console.screenCursorX() - 1, console.screenCursorY() - 1);
  if (visible == shownCursor_) return;
  out += visible ? controls_.showCursor : controls_.hideCursor;
  if (visible && !underlineSent_) out += controls_.underlineCursor;
  underlineSent_ = underlineSent_ || visible;
  shownCursor_ = visible;
}

// Curses last left its cursor at home in the plain rendition; it moves from there.
void CursesTerminal::homeForCurses() {
  std::string out = controls_.plain;
  if (pen_.lineSet != 0) out += controls_.lineSetOff;
  writeToTerminal(out + terminfo::withNumbers(controls_.moveTo, 0, 0));
  pen_ = Pen{};
}

void CursesTerminal::repaintAfterResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    resizeterm(size.ws_row, size.ws_col);
  homeForCurses();
  clearok(curscr, TRUE);
  refresh();
  shownValid_ = false;
  shownCursor_ = -1;
}

KeyEvent CursesTerminal::waitKey(const Console& console) {
  for (bool shown = false;;) {
    exitOnSignal();
    if (guard::takeResize()) {
      repaintAfterResize();
      shown = false;
    }
    if (!shown) show(console);
    shown = true;
    if (!keys_.empty()) {
      const KeyEvent key = keys_.front();
      keys_.pop_front();
      return key;
    }
    readInput();
  }
}

std::optional<KeyEvent> CursesTerminal::typedKey() {
  if (keys_.empty() && guard::waitForInput(0) == guard::Wake::Input) readAvailable();
  if (keys_.empty()) return std::nullopt;
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void CursesTerminal::readInput() {
  const int timeout =
      decoder_.pending() ? static_cast<int>(std::max<Millis>(0, decoder_.deadline() - now())) : -1;
  switch (guard::waitForInput(timeout)) {
    case guard::Wake::Input:
      return readAvailable();
    case guard::Wake::Timeout:
      return take(decoder_.expire(now()));
    case guard::Wake::Interrupted:
      return;
  }
}

// Ready input that yields nothing, again and again, means the terminal has gone away.
void CursesTerminal::readAvailable() {
  constexpr int MaxUnitsAtOnce = 256;
  constexpr int EmptyReadsAtEnd = 3;
  bool gotInput = false;
  for (int i = 0; i < MaxUnitsAtOnce; ++i) {
    wint_t unit = 0;
    const int result = wget_wch(stdscr, &unit);
    if (result == ERR) break;
    gotInput = true;
    if (result == KEY_CODE_YES) {
      if (unit == KEY_RESIZE) guard::noteResize();
      continue;
    }
    take(decoder_.feed(static_cast<char32_t>(unit), now()));
  }
  emptyReads_ = gotInput ? 0 : emptyReads_ + 1;
  if (emptyReads_ >= EmptyReadsAtEnd) {
    restore();
    std::exit(1);
  }
}

void CursesTerminal::take(const DecodedKeys& decoded) {
  for (int i = 0; i < decoded.count; ++i) keys_.push_back(decoded.keys[static_cast<size_t>(i)]);
}

void CursesTerminal::exitOnSignal() {
  const int signal = guard::exitSignal();
  if (signal == 0) return;
  restore();
  std::exit(128 + signal);
}

void CursesTerminal::bell() {
  if (fullScreen_)
    beep();
  else
    writeToTerminal("\a");
}

void CursesTerminal::restore() {
  if (!fullScreen_) return;
  fullScreen_ = false;
  homeForCurses();
  writeToTerminal(controls_.defaultCursor);
  curs_set(1);
  endwin();
  writeToTerminal("\033[?1036r");
  guard::restoreModes();
  guard::deactivate();
}

// A text colour for writing after curses has ended, bright as bold where there are 8 colours.
std::string CursesTerminal::textColour(int foreground) const {
  const std::string& colour = controls_.foreground[static_cast<size_t>(foreground & 15)];
  if (colourMode_ == ColourMode::None) return {};
  if (colourMode_ == ColourMode::Sixteen) return colour;
  return controls_.plain + ((foreground & 8) ? controls_.bold : "") + colour;
}

// A row as the terminal shows it outside curses, in its text colours, blanks at the end
// dropped.
std::string CursesTerminal::text(const Console& console, int row, int columns) const {
  while (columns > 0 && console.cellAt(columns, row).character == ' ') --columns;
  std::string out;
  int colour = -1;
  for (int x = 1; x <= columns; ++x) {
    const Cell& cell = console.cellAt(x, row);
    if (cell.foreground != colour) out += textColour(cell.foreground);
    colour = cell.foreground;
    if (utf8_)
      appendUtf8(out, cp437ToUnicode(cell.character));
    else
      out += narrowCharacter(cell.character);
  }
  return out;
}

// endwin brings back the screen from before the program; the farewell replaces it, with the
// rows above the cursor and the cursor where the console left it.
void CursesTerminal::writeFarewell(const Console& console) {
  std::string out =
      controls_.clearScreen.empty() ? std::string("\033[H\033[2J") : controls_.clearScreen;
  const int cursorRow = console.screenCursorY();
  for (int y = 1; y < cursorRow; ++y) out += text(console, y, console.columns()) + "\r\n";
  out += text(console, cursorRow, console.screenCursorX() - 1) + controls_.plain;
  writeToTerminal(out);
}

void CursesTerminal::finish(const Console& console) {
  if (!fullScreen_) return;
  restore();
  writeFarewell(console);
}

}  // namespace

bool standardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

std::unique_ptr<Terminal> Terminal::open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  // Only the character set: the program's own texts and number formats stay as they are.
  std::setlocale(LC_CTYPE, "");
  ScreenSize fallback;
  if (!terminfo::check(fallback.columns, fallback.rows)) {
    const char* name = std::getenv("TERM");
    error = name && *name ? std::string("unknown terminal type \"") + name + "\""
                          : std::string("the terminal type is not set (TERM)");
    return nullptr;
  }
  guard::install();
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return std::make_unique<CursesTerminal>(utf8, fallback);
}

}  // namespace vt
