// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

// Runs the program in a tmux terminal of a chosen size and environment and checks the main screen,
// the keys, the ways out and the state the terminal is left in. A test starts the program in a
// TmuxSession, sends keys or signals, and compares the glyph grid with the rows that
// expectedMainScreen builds. Because program and terminal run on their own, effects that take time
// are polled for with a wait before a snapshot is compared. The check of the shell's modes types a
// command at the prompt, so it comes last, after the program has ended. Tests of MainScreen use
// the session their fixture starts; the others build their own, since size, environment or start
// differ.
constexpr char Farewell[] = "Thank You for using Vellotagger 1.31. Released 9-21-1990.";
constexpr char ColumnRefusal[] =
    "This program does not work in environments with 79 column or less";
constexpr char RowRefusal[] = "This program does not work in environments with 24 row or less";
// Title and Footer are also counted in the raw output by the resize test, so each must be a text
// that one paint of the screen sends once.
constexpr char Title[] = "Vellotagger 1.31";
constexpr char Footer[] = "Press the number or letter of a command.";

// One row of labels with empty message lines, as the printer gets it.
const std::string Blank36(36, ' ');
// Five lines of 36 blanks, 191 bytes in all: four end in CR LF, the last in LF CR LF. It is built
// from Blank36, which must stay defined above it, as constants of one source file are initialised
// in order.
const std::string EmptyLabelRow =
    Blank36 + "\r\n" + Blank36 + "\r\n" + Blank36 + "\r\n" + Blank36 + "\r\n" + Blank36 + "\n\r\n";

// Takes the glyph as a string because a frame character such as "═" is three bytes in UTF-8, which
// the fill constructor of std::string cannot repeat.
std::string repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// Pads UTF-8 text with blanks to `width` cells, one cell a character.
std::string padded(const std::string& text, int width) {
  int cells = 0;
  // Counts the bytes that do not continue a character, those not of the form 10xxxxxx: "«" is two
  // bytes but adds one cell.
  for (char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  // The text must not be wider than `width`: a negative difference would turn into a huge size_t
  // and the string constructor would throw.
  return text + std::string(static_cast<size_t>(width - cells), ' ');
}

// The main screen as it must stand at start on a terminal `width` columns wide.
std::vector<std::string> expectedMainScreen(int width) {
  // The two edges take a cell each, so 80 columns leave 78 between them.
  const int inner = width - 2;
  auto frame = [&](const char* left, const char* edge, const char* right) {
    return left + repeat(edge, inner) + right;
  };
  auto single = [&](const std::string& text) { return "│" + padded(text, inner) + "│"; };
  // The number is both the key and the line's own number. With the edge in column 1, the bracket
  // falls in column 25, the 34 cells of text in 26 to 59 and the closing bracket in 60, whatever
  // the terminal's width.
  auto message = [](int n) {
    return " " + std::to_string(n) + ". Message line " + std::to_string(n) + ":    [" +
           std::string(34, ' ') + "]";
  };
  // These are 24 rows, index y being screen row y + 1. The footer on row 25 is left out, so a test
  // that cares about it looks at it separately.
  return {
      frame("╔", "═", "╗"),
      "║" + padded("           ««  Vellotagger 1.31  »»", inner) + "║",
      frame("╚", "═", "╝"),
      frame("┌", "─", "┐"),
      single(""),
      single(message(1)),
      single(message(2)),
      single(message(3)),
      single(message(4)),
      single(message(5)),
      single(" 6. Number of columns: [1]"),
      single(" 7. Starting column:   [1]"),
      single(" 8. Amount to print:   [1    ]"),
      single(" 9. Assign printer to: [LPT1]"),
      single(""),
      single(" T. Test printer and align labels.   L. Load messages."),
      single(" P. Print labels                     S. Save messages."),
      single(" Q. Quit and exit to DOS"),
      single(""),
      frame("└", "─", "┘"),
      frame("╔", "═", "╗"),
      "║" + padded("Status: ", inner) + "║",
      "║" + std::string(static_cast<size_t>(inner), ' ') + "║",
      frame("╚", "═", "╝"),
  };
}

// Each row of the screen as its glyphs, trailing blanks kept.
std::vector<std::string> glyphRows(const TmuxSession& session) {
  // A frame glyph adds several bytes, so the length of a row here is no cell count; rows are meant
  // to be compared whole.
  std::vector<std::string> rows;
  for (const std::vector<ScreenCell>& row : session.cells()) {
    std::string text;
    for (const ScreenCell& cell : row) text += cell.glyph;
    rows.push_back(text);
  }
  return rows;
}

// A file that does not exist yet reads as empty, so a wait can poll this before the program has
// created the file.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits until the screen's glyphs are `expected`, row for row.
testing::AssertionResult waitForGlyphRows(const TmuxSession& session,
                                          const std::vector<std::string>& expected) {
  // The expected rows go into the description of the wait, so that a timeout shows what was looked
  // for.
  std::string what = "these rows:\n";
  for (const std::string& row : expected) what += "   |" + row + "\n";
  return session.waitUntil([&] { return glyphRows(session) == expected; }, what);
}

// A process that ended but was not reaped yet counts as gone.
bool processRuns(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The stat line reads like "1234 (name) S 1": the name may itself hold blanks or parentheses, so
  // the state is found two characters after the last ")". With no such process the text is empty,
  // nothing is found and the answer is false.
  const size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

// Goes by the "[exit N]" line that the shell prints once the program has ended. It looks once and
// does not wait, so call it after something has shown that the keys sent were handled.
bool programStillRuns(const TmuxSession& session) {
  for (const std::string& line : session.screen())
    if (line.find("[exit") != std::string::npos) return false;
  return true;
}

// The terminal is back in the shell's modes: line input, echo, signals from the keyboard.
void expectNormalModes(TmuxSession& session) {
  // tmux reports 0 when the pane shows its normal screen, so the program has left the alternate
  // one.
  EXPECT_EQ(session.paneFormat("#{alternate_on}"), "0");
  EXPECT_EQ(session.cursor().visible, true);
  // One setting goes on each line and grep -x matches whole lines, so a disabled "-echo" does not
  // pass for "echo". The quotes inside MO''DES keep the typed command from matching the wait for
  // MODES; only its output does.
  session.typeCommand(
      "stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo -e isig -e icrnl | tr '\\n' ' '; echo "
      "MO''DES");
  ASSERT_TRUE(session.waitFor("MODES"));
  bool found = false;
  // The four settings must all be there, in the order stty lists them, right at the start of the
  // line; one missing setting breaks the match.
  for (const std::string& line : session.screen())
    if (line.find("icrnl isig icanon echo MODES") == 0) found = true;
  EXPECT_TRUE(found) << testing::PrintToString(session.screen());
}

// Bold counts as bright where the terminal has only eight colours.
int brightness(const ScreenCell& cell) {
  // Setting bit 3 turns a bold 3 into 11 and a bold 6 into 14, the numbers the samples use. A
  // negative colour, or one of 8 and up, passes unchanged.
  return cell.foreground >= 0 && cell.foreground < 8 && cell.bold ? cell.foreground | 8
                                                                  : cell.foreground;
}

void expectMainScreenColours(const TmuxSession& session) {
  // Columns and rows are 1-based as on the screen, hence the - 1 at the lookup. The places follow
  // from expectedMainScreen, so a change of its layout must move them too.
  struct Expected {
    int column, row, foreground;
    const char* what;
  } const samples[] = {
      {1, 1, 7, "top frame"},        {80, 20, 7, "middle frame"}, {1, 24, 7, "bottom frame"},
      {14, 2, 14, "title"},          {2, 22, 14, "Status:"},      {3, 6, 14, "key 1."},
      {3, 18, 14, "key Q."},         {39, 16, 14, "key L."},      {6, 6, 11, "label"},
      {42, 17, 11, "menu text"},     {60, 10, 11, "closing ]"},   {26, 11, 10, "columns value"},
      {26, 14, 10, "printer value"}, {2, 25, 14, "footer"},
  };
  // One capture serves all samples, so they describe the same moment.
  const auto cells = session.cells();
  for (const Expected& sample : samples) {
    const ScreenCell& cell = cells[sample.row - 1][sample.column - 1];
    EXPECT_EQ(brightness(cell), sample.foreground) << sample.what << " " << cell.glyph;
    EXPECT_EQ(cell.background, 0) << sample.what;
  }
}

// The main screen as a terminal without Unicode shows it: lines from its line-drawing set
// (tmux reports them as the letters that select them), guillemets as < and >.
std::vector<std::string> inLineDrawingSet(std::vector<std::string> rows) {
  // Single and double frames fall together here, as the line-drawing set has one kind of line:
  // both "╔═╗" and "┌─┐" become "lqk".
  const std::pair<const char*, const char*> replacements[] = {
      {"╔", "l"}, {"┌", "l"}, {"╗", "k"}, {"┐", "k"}, {"╚", "m"}, {"└", "m"}, {"╝", "j"},
      {"┘", "j"}, {"═", "q"}, {"─", "q"}, {"║", "x"}, {"│", "x"}, {"«", "<"}, {"»", ">"},
  };
  // Each glyph gives way to one ASCII character, so a row keeps its width in cells. The search
  // ends because no replacement contains a glyph that is looked for.
  for (std::string& row : rows)
    for (const auto& [from, to] : replacements)
      for (size_t at; (at = row.find(from)) != std::string::npos;)
        row.replace(at, strlen(from), to);
  return rows;
}

// Print commands write to labels.prn in the shell's directory, the session's own, and never
// reach a printer of this machine.
class MainScreen : public testing::Test {
 protected:
  // The session is a member, so it exists before this body runs. GoogleTest builds a fresh fixture
  // for each test, which gives each its own program and its own labels.prn.
  MainScreen() { session.startProgram(); }
  testing::AssertionResult waitForOneEmptyLabelRow() const {
    // Compares the whole file, so a half-written row keeps the wait going and bytes beyond one row
    // do not pass.
    return session.waitUntil(
        [&] { return contents(session.directory() + "/labels.prn") == EmptyLabelRow; },
        "one row of empty labels in labels.prn");
  }
  TmuxSession session{80, 25, {"VELLOTAGGER_LPT1=file:labels.prn"}};
};

TEST_F(MainScreen, StandsCellForCell) {
  // Hiding the cursor ends the first screen's write: every cell of it stands by then.
  EXPECT_TRUE(session.waitForCursorVisible(false));
  const std::vector<std::string> expected = expectedMainScreen(80);
  const std::vector<std::string> rows = glyphRows(session);
  // Must hold before the rows are indexed below.
  ASSERT_EQ(rows.size(), 25u);
  for (size_t y = 0; y < expected.size(); ++y) EXPECT_EQ(rows[y], expected[y]) << "row " << y + 1;
  const std::string footer = session.row(25);
  EXPECT_FALSE(footer.empty());
  EXPECT_EQ(rows[24].substr(rows[24].size() - 1), " ") << "the last cell stays empty";
}

TEST_F(MainScreen, HasItsColours) {
  expectMainScreenColours(session);
}

TEST_F(MainScreen, IgnoresKeysThatAreNoCommand) {
  const std::vector<std::string> before = glyphRows(session);
  // C-c is among them because the program reads it as a plain key: it must not end the program.
  for (const char* key : {"x", "Space", "Enter", "Tab", "Left", "Up", "Home", "F1", "Right", "C-c"})
    session.sendKeys(key);
  session.sendKeys("Escape");  // no character key after it: Esc with one would be Alt+key
  // The keys are read in order, so once the labels Down prints have reached the file, every
  // key before it was read. Down's sequence starts with an Esc, which leaves the one before
  // it alone however soon it follows.
  session.sendKeys("Down");
  ASSERT_TRUE(waitForOneEmptyLabelRow());
  EXPECT_EQ(glyphRows(session), before);
  EXPECT_FALSE(session.cursor().visible);
  // Stops the test here if the program is gone, as the "q" would then be typed at the shell.
  ASSERT_TRUE(programStillRuns(session));
  session.sendKeys("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST_F(MainScreen, DownArrowPrintsAndPageDownQuitsAtOnce) {
  session.sendKeys("Down");
  ASSERT_TRUE(waitForOneEmptyLabelRow());
  ASSERT_TRUE(programStillRuns(session));
  EXPECT_NE(session.row(2).find("Vellotagger 1.31"), std::string::npos);
  session.sendKeys("PageDown");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.row(1), Farewell);
}

class Quitting : public testing::TestWithParam<const char*> {};

TEST_P(Quitting, LeavesTheFarewellAboveThePrompt) {
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendKeys(GetParam());
  ASSERT_EQ(session.waitForExit(), 0);
  // The prompt comes after the exit line, so once it shows, the rows below can be compared.
  ASSERT_TRUE(session.waitFor("$"));
  const std::vector<std::string> screen = session.screen();
  EXPECT_EQ(screen[0], Farewell);
  EXPECT_EQ(screen[1], "[exit 0]");
  EXPECT_EQ(screen[2], "$");
  for (size_t y = 3; y < screen.size(); ++y) EXPECT_EQ(screen[y], "") << "row " << y + 1;
  // Comes after the screen was compared, because it types a command that changes the screen.
  expectNormalModes(session);
}

// Page Down and Alt+F10 have the scan codes of "Q" and "q".
INSTANTIATE_TEST_SUITE_P(Keys, Quitting, testing::Values("q", "Q", "PageDown", "M-F10"),
                         [](const auto& p) {
                           // Test names may hold only letters, digits and underscores, so "M-F10"
                           // needs another name. It is the one key here that starts with "M".
                           return std::string(p.param[0] == 'M' ? "AltF10" : p.param);
                         });

// `term` and `lang` go into the program's environment; `name` only labels the test, as a value
// like "screen-256color" has a hyphen that a test name may not have.
struct TerminalType {
  const char* term;
  const char* lang;
  const char* name;
};

class OtherTerminals : public testing::TestWithParam<TerminalType> {};

TEST_P(OtherTerminals, ShowTheMainScreenAndTheFarewell) {
  TmuxSession session(
      80, 25, {std::string("TERM=") + GetParam().term, std::string("LANG=") + GetParam().lang});
  session.startProgram();
  std::vector<std::string> expected = expectedMainScreen(80);
  if (std::string(GetParam().lang) == "C") expected = inLineDrawingSet(expected);
  const std::vector<std::string> rows = glyphRows(session);
  for (size_t y = 0; y < expected.size(); ++y) EXPECT_EQ(rows[y], expected[y]) << "row " << y + 1;
  // The vt100 has no colours, so only the glyphs are checked there.
  if (std::string(GetParam().term) != "vt100") expectMainScreenColours(session);
  session.sendKeys("q");
  ASSERT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.row(1), Farewell);
  if (std::string(GetParam().term) != "vt100") {
    EXPECT_EQ(brightness(session.cells()[0][0]), 11) << "farewell colour";
  }
  expectNormalModes(session);
}

// Only the last case has the C locale and so takes the line-drawing branch; the vt100 under UTF-8
// must still show the Unicode frames.
INSTANTIATE_TEST_SUITE_P(Types, OtherTerminals,
                         testing::Values(TerminalType{"xterm", "C.UTF-8", "xterm"},
                                         TerminalType{"screen-256color", "C.UTF-8", "screen"},
                                         TerminalType{"linux", "C.UTF-8", "linux"},
                                         TerminalType{"vt100", "C.UTF-8", "vt100"},
                                         TerminalType{"tmux-256color", "C", "ascii_locale"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SignalCase {
  int signal;
  const char* name;
};

class Signalled : public testing::TestWithParam<SignalCase> {};

TEST_P(Signalled, RestoresTheTerminal) {
  TmuxSession session(80, 25);
  session.startProgram();
  std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  // The signal goes to the program alone, not to its shell, which lives on to report the exit
  // status.
  ASSERT_EQ(kill(*pid, GetParam().signal), 0);
  // A status of 128 plus the signal's number: 143 for SIGTERM, 129 for SIGHUP, 130 for SIGINT.
  EXPECT_EQ(session.waitForExit(), 128 + GetParam().signal);
  for (const std::string& line : session.screen())
    EXPECT_EQ(line.find("Status:"), std::string::npos) << "the shell's screen is back";
  expectNormalModes(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, Signalled,
                         testing::Values(SignalCase{SIGTERM, "TERM"}, SignalCase{SIGHUP, "HUP"},
                                         SignalCase{SIGINT, "INT"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SizeCase {
  int columns, rows;
  const char* message;
};

class TooSmall : public testing::TestWithParam<SizeCase> {};

// The rows tell that nothing was cleared: the echo command, MARK, the command that starts the
// program, the refusal and the exit line must follow one another from the top.
TEST_P(TooSmall, RefusesWithoutClearingTheScreen) {
  TmuxSession session(GetParam().columns, GetParam().rows);
  session.typeCommand("echo MARK");
  ASSERT_TRUE(session.waitFor("MARK"));
  session.startProgram("", "");
  ASSERT_EQ(session.waitForExit(), 1);
  // Wrapped lines are joined, since at 40 columns the refusal takes two rows and would shift the
  // indexes below.
  const std::vector<std::string> screen = session.joinedScreen();
  ASSERT_GE(screen.size(), 4u);
  EXPECT_EQ(screen[1], "MARK");
  EXPECT_EQ(screen[3], GetParam().message);
  EXPECT_EQ(screen[4], "[exit 1]");
  expectNormalModes(session);
}

// The first two sizes are one short in a single direction. The third is too small in both and must
// give the column message, so the width is judged first.
INSTANTIATE_TEST_SUITE_P(Sizes, TooSmall,
                         testing::Values(SizeCase{79, 25, ColumnRefusal},
                                         SizeCase{80, 24, RowRefusal},
                                         SizeCase{40, 24, ColumnRefusal}),
                         [](const auto& p) {
                           return std::to_string(p.param.columns) + "x" +
                                  std::to_string(p.param.rows);
                         });

TEST(UnknownTerminal, IsRefusedWithItsName) {
  TmuxSession session(80, 25, {"TERM=no-such-terminal"});
  session.startProgram("", "");
  ASSERT_EQ(session.waitForExit(), 1);
  EXPECT_TRUE(session.waitFor("vellotagger: unknown terminal type \"no-such-terminal\""));
  expectNormalModes(session);
}

TEST(WideScreen, FramesReachTheRightEdgeAndTheFieldsStayPut) {
  TmuxSession session(100, 30);
  session.startProgram();
  const std::vector<std::string> expected = expectedMainScreen(100);
  const std::vector<std::string> rows = glyphRows(session);
  ASSERT_EQ(rows.size(), 30u);
  for (size_t y = 0; y < expected.size(); ++y) EXPECT_EQ(rows[y], expected[y]) << "row " << y + 1;
  // From index 25, which is row 26, the terminal is taller than the screen drawn and must be blank
  // over all 100 columns. Index 24, the footer, is not compared.
  for (size_t y = 25; y < rows.size(); ++y) EXPECT_EQ(rows[y], std::string(100, ' '));
  session.sendKeys("q");
  ASSERT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.row(1), Farewell);
}

TEST(Resize, RepaintsTheGridItStartedWith) {
  TmuxSession session(80, 25);
  session.startProgram();
  const std::vector<std::string> before = glyphRows(session);
  // A repaint sends every cell that fits: the title's row fits 60x20, the footer's last row
  // does not. The first screen sent each once.
  session.resize(60, 20);
  // The first screen sent the title once, so a second one proves this repaint. Waiting for it
  // before the next resize keeps the two size changes from merging into one.
  ASSERT_TRUE(session.waitForOutput(Title, 2)) << "the repaint at 60x20";
  session.resize(80, 25);
  ASSERT_TRUE(session.waitForOutput(Footer, 2)) << "the repaint at 80x25, down to its last row";
  EXPECT_TRUE(waitForGlyphRows(session, before));
  ASSERT_TRUE(programStillRuns(session));
  session.sendKeys("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(TypedAhead, KeysBeforeTheScreenAreReadInOrder) {
  TmuxSession session(80, 25);
  // The shell starts the program only once `cat` has read the gate, a FIFO, to its end.
  // Until then the terminal is in line mode: it keeps the keys typed and echoes them.
  const std::string gate = session.directory() + "/gate";
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  // The exit line is echoed by hand, as this test starts the program without startProgram and
  // still waits for its exit.
  session.typeCommand("cat " + shellQuote(gate) + " >/dev/null; " + shellQuote(VELLOTAGGER_BINARY) +
                      "; echo \"[exit $?]\"");
  // Keys sent before cat runs would go to the shell's own line editing instead of waiting in the
  // terminal.
  ASSERT_TRUE(
      session.waitUntil([&] { return session.paneFormat("#{pane_current_command}") == "cat"; },
                        "the shell to wait at the gate"));
  // The first three keys are no commands and must be skipped; the "q" behind them must still be
  // found and quit the program.
  session.sendKeys("x");
  session.sendKeys("Enter");
  session.sendKeys("Up");
  session.sendKeys("q");
  ASSERT_TRUE(session.waitUntil(
      [&] {
        // Enter began a new line, so the echo of Up and "q" stands alone, for example as "^[[Aq".
        // The first test also makes sure the line is not empty before back() is called.
        for (const std::string& line : session.screen())
          if (line.rfind("^[", 0) == 0 && line.back() == 'q') return true;
        return false;
      },
      "the keys echoed, Up as ^[ and the rest of its sequence"));
  // Opening a FIFO for writing without blocking fails if nobody has it open for reading, so a
  // missing cat fails the test instead of hanging it. Closing it at once gives cat its end of
  // file, and the shell goes on to the program.
  const int opened = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);  // cat waits to read it
  ASSERT_GE(opened, 0);
  ::close(opened);
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_TRUE(session.waitFor(Farewell));
}

TEST(EndOfInput, TheProgramEndsWhenTheTerminalGoesAway) {
  TmuxSession session(80, 25);
  session.typeCommand("trap '' HUP");  // the program inherits the ignored hang-up signal
  session.startProgram();
  // Must be asked before the server is killed, as the session cannot answer afterwards.
  std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  session.killServer();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // There is no screen left to show an exit line, so the process itself is watched, for five
  // seconds at most.
  while (processRuns(*pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(processRuns(*pid)) << "the program still runs without its terminal";
}

}  // namespace
}  // namespace vt::e2e
