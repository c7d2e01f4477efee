// SPDX-License-Identifier: MIT
#include "e2e/tmux_session.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "e2e/stall_limit.h"

namespace vt::e2e {

namespace {

// Drives a shell in a private tmux server, running one tmux command line through popen for each
// action. The constructor sets up the directory, the socket and the pipe to output.bytes that the
// other methods rely on. Input goes in through send-keys; results come back as fresh screen
// captures, or as the raw bytes in output.bytes. The waits poll these readers until a condition
// holds. startProgram leaves two traces for later calls: program.pid for programPid, and the exit
// marker that waitForExit looks for.
constexpr char MainScreenFooter[] = "Press the number or letter of a command.";

// Reads to the end of the output before pclose, which waits for the command to end. The exit
// status is dropped: only a failing popen throws.
std::string runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ANSI numbers have red in bit 0 and blue in bit 2, PC numbers the other way round. The two bits
// swap while green and the bright bit stay: red 1 becomes 4, cyan 6 becomes 3.
int ansiToPc(int c) {
  return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

// Changes the pen in place, code by code from left to right, so a later code overrides an earlier
// one. Codes without a branch here leave the pen as it is.
void applySgr(const std::string& params, ScreenCell& pen) {
  std::vector<int> codes;
  std::stringstream in(params);
  for (std::string part; std::getline(in, part, ';');)
    codes.push_back(part.empty() ? 0 : std::stoi(part));
  // A sequence without parameters means the same as code 0, a full reset.
  if (codes.empty()) codes.push_back(0);
  for (size_t i = 0; i < codes.size(); ++i) {
    int c = codes[i];
    if (c == 0)
      pen = ScreenCell{};
    else if (c == 1)
      pen.bold = true;
    else if (c == 22)
      pen.bold = false;
    else if (c >= 30 && c <= 37)
      pen.foreground = ansiToPc(c - 30);
    else if (c >= 90 && c <= 97)
      pen.foreground = ansiToPc(c - 90) | 8;
    else if (c == 39)
      pen.foreground = -1;
    else if (c >= 40 && c <= 47)
      pen.background = ansiToPc(c - 40);
    else if (c >= 100 && c <= 107)
      pen.background = ansiToPc(c - 100);
    else if (c == 49)
      pen.background = -1;
    else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      int n = codes[i + 2];
      // Palette entries 0 to 15 have PC numbers, the rest count as default (-1). For 38;5;12, n -
      // 8 is 4, which maps to 1, and the bright bit makes it 9.
      int pc = n < 8 ? ansiToPc(n) : n < 16 ? ansiToPc(n - 8) | 8 : -1;
      (c == 38 ? pen.foreground : pen.background) = pc;
      // Steps over the 5 and the palette index; otherwise the 1 of 38;5;1 would be read as bold.
      i += 2;
    }
  }
}

}  // namespace

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. Empty text
// becomes '', which still counts as an argument.
std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxSession::TmuxSession(int columns, int rows, const std::vector<std::string>& environment) {
  char pattern[] = "/tmp/vellotagger-e2e.XXXXXX";
  // The directory has to exist first: the socket, the shell's HOME and the output file are all
  // placed in it.
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  socket_ = directory_ + "/tmux.sock";
  // Without a history file: the shell would write one as it ends, after the hang-up, into the
  // directory the destructor is removing.
  std::string env = "env -i PATH=/usr/bin:/bin HOME=" + shellQuote(directory_) +
                    " HISTFILE= TERM=tmux-256color LANG=C.UTF-8 'PS1=$ '";
  std::vector<std::string> variables = environment;
  const std::string stallLimit = std::string(StallLimitVariable) + "=";
  // A limit given by the caller wins. The comparison includes the equals sign, so a variable whose
  // name merely begins the same way does not count.
  if (!StallLimitSeconds.empty() &&
      std::none_of(variables.begin(), variables.end(),
                   [&](const std::string& variable) { return variable.starts_with(stallLimit); }))
    variables.push_back(stallLimit + std::string(StallLimitSeconds));
  for (const std::string& variable : variables) env += " " + shellQuote(variable);
  // The configuration /dev/null keeps the user's own tmux settings out. The values in env are
  // quoted already, and the whole command is quoted once more because it passes through two
  // shells: the one popen starts and the one tmux starts.
  tmux("-f /dev/null new-session -d -s main -x " + std::to_string(columns) + " -y " +
       std::to_string(rows) + " -c " + shellQuote(directory_) + " " +
       shellQuote(env + " bash --norc --noprofile"));
  // Keeps the pane and its last screen readable after the shell has ended.
  tmux("set-option -t main remain-on-exit on");
  // The inner quotes are for the shell that runs cat, the outer ones for the shell that runs tmux.
  tmux("pipe-pane -t main " + shellQuote("cat >> " + shellQuote(directory_ + "/output.bytes")));
  // The prompt is set to a dollar sign, so seeing one means that the shell is ready for input.
  if (!waitFor("$")) throw std::runtime_error("the shell did not start");
}

TmuxSession::~TmuxSession() {
  // The server goes first, as its socket and the piped output lie in the directory removed next.
  tmux("kill-server");
  runCommand("rm -rf " + shellQuote(directory_));
}

// The arguments reach the shell as they are, so callers quote them. Error output is discarded, and
// a failed command usually shows only as an empty result, which screen() turns into no rows.
std::string TmuxSession::tmux(const std::string& arguments) const {
  return runCommand("tmux -S " + shellQuote(socket_) + " " + arguments + " 2>/dev/null");
}

void TmuxSession::typeCommand(const std::string& commandLine) {
  sendLiteral(commandLine);
  sendKeys("Enter");
}

// Only builds the text. The first word after the script becomes $0 and the others "$@", so exec
// starts the binary with its arguments intact.
std::string TmuxSession::programCommand(const std::string& arguments) const {
  // The wrapper records the pid and becomes the program, so signals reach it directly.
  const std::string wrapper =
      "sh -c 'echo $$ > " + directory_ + "/program.pid; exec \"$0\" \"$@\"' ";
  return wrapper + shellQuote(VELLOTAGGER_BINARY) + (arguments.empty() ? "" : " " + arguments);
}

void TmuxSession::startProgram(const std::string& arguments, const std::string& waitText) {
  // Without this, programPid could return the process id of the previous run.
  std::remove((directory_ + "/program.pid").c_str());
  typeCommand(programCommand(arguments) + "; echo \"[exit $?]\"");
  if (waitText.empty()) return;
  // The screen goes out in one write, row by row, and tmux takes it in order: once the
  // footer on the last row shows, every row above it stands too.
  const testing::AssertionResult shown = waitUntil(
      [&] {
        // Both texts are looked for in the same capture; two captures could show different
        // moments.
        bool text = false, footer = false;
        for (const std::string& line : screen()) {
          text = text || line.find(waitText) != std::string::npos;
          footer = footer || line.find(MainScreenFooter) != std::string::npos;
        }
        return text && footer;
      },
      "\"" + waitText + "\" and the footer on the screen");
  if (!shown)
    throw std::runtime_error("the program did not show its first screen: " +
                             std::string(shown.message()));
}

// The keys stay unquoted so that one call can send several, such as "Down Down Enter".
void TmuxSession::sendKeys(const std::string& keys) {
  tmux("send-keys -t main " + keys);
}

void TmuxSession::sendLiteral(const std::string& text) {
  if (text.empty()) return;
  // tmux takes a trailing semicolon for its command separator: send that one escaped.
  const bool trailingSemicolon = text.back() == ';';
  const std::string body = trailingSemicolon ? text.substr(0, text.size() - 1) : text;
  // With -l, tmux types the text even where it spells a key name. For "ab;" this sends "ab" and
  // the next line the semicolon; for ";" alone the body is empty and is skipped.
  if (!body.empty()) tmux("send-keys -t main -l " + shellQuote(body));
  if (trailingSemicolon) tmux("send-keys -t main -l '\\;'");
}

std::vector<std::string> TmuxSession::screen() const {
  return splitLines(tmux("capture-pane -p -t main"));
}

std::string TmuxSession::row(int row) const {
  std::vector<std::string> lines = screen();
  // A row outside the capture reads as empty, so waitForRow simply goes on polling.
  if (row < 1 || static_cast<size_t>(row) > lines.size()) return "";
  return lines[static_cast<size_t>(row - 1)];
}

// tmux leaves out the cells at the end of a row that nothing was written to since a clear;
// the terminal shows them as blanks, and so do the rows here.
std::vector<std::vector<ScreenCell>> TmuxSession::cells() const {
  const std::size_t width = std::stoul(paneFormat("#{pane_width}"));
  std::vector<std::vector<ScreenCell>> grid;
  ScreenCell pen;  // tmux carries the colour state across lines
  // The -e flag adds the colour sequences and -N keeps trailing blanks, which may carry a
  // background colour.
  for (const std::string& line : splitLines(tmux("capture-pane -p -e -N -t main"))) {
    std::vector<ScreenCell> row;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
        // Finds the letter that ends the sequence. Only 'm' changes the pen, the others are
        // skipped; if no such letter follows, the rest of the row is dropped.
        size_t end = line.find_first_of("ABCDEFGHJKSTfmlh", i + 2);
        if (end == std::string::npos) break;
        if (line[end] == 'm') applySgr(line.substr(i + 2, end - i - 2), pen);
        i = end + 1;
        continue;
      }
      // Shift-out and shift-in only switch character sets and take up no cell.
      if (line[i] == '\016' || line[i] == '\017') {
        ++i;
        continue;
      }
      size_t length = 1;
      // The lead byte of a UTF-8 character tells its length: 0xE2 stands for three bytes, which
      // together become one cell's glyph.
      auto lead = static_cast<unsigned char>(line[i]);
      if (lead >= 0xF0)
        length = 4;
      else if (lead >= 0xE0)
        length = 3;
      else if (lead >= 0xC0)
        length = 2;
      ScreenCell cell = pen;
      cell.glyph = line.substr(i, length);
      row.push_back(cell);
      i += length;
    }
    // Fills up with blank cells in default colours, whatever the pen holds: 30 cells in a pane of
    // 80 get 50 more. Longer rows are not cut.
    if (row.size() < width) row.resize(width);
    grid.push_back(row);
  }
  return grid;
}

CursorState TmuxSession::cursor() const {
  std::istringstream in(
      tmux("display-message -p -t main '#{cursor_x} #{cursor_y} #{cursor_flag}'"));
  CursorState state;
  int visible = 0;
  in >> state.column >> state.row >> visible;
  // tmux counts from 0, CursorState from 1. An empty answer therefore gives column 1, row 1,
  // hidden.
  state.column += 1;
  state.row += 1;
  state.visible = visible != 0;
  return state;
}

testing::AssertionResult TmuxSession::waitUntil(const std::function<bool()>& condition,
                                                const std::string& what,
                                                std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return testing::AssertionSuccess();
    // Checked after the condition, so the condition gets a last look once the time is up.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return testing::AssertionFailure() << "waited " << timeout.count() << " ms for " << what << "\n"
                                     << screenDump();
}

testing::AssertionResult TmuxSession::waitFor(const std::string& text,
                                              std::chrono::milliseconds timeout) const {
  return waitUntil(
      [&] {
        for (const std::string& line : screen())
          if (line.find(text) != std::string::npos) return true;
        return false;
      },
      "\"" + text + "\" on the screen", timeout);
}

testing::AssertionResult TmuxSession::waitForRow(int row, const std::string& text,
                                                 std::chrono::milliseconds timeout) const {
  // The parameter hides the method of the same name, hence this->.
  return waitUntil([&] { return this->row(row).find(text) != std::string::npos; },
                   "\"" + text + "\" on row " + std::to_string(row), timeout);
}

testing::AssertionResult TmuxSession::waitForCursor(int column, int row, bool visible,
                                                    std::chrono::milliseconds timeout) const {
  return waitUntil(
      [&] {
        // One reading supplies position and visibility, so they belong to the same moment.
        const CursorState now = cursor();
        return now.column == column && now.row == row && now.visible == visible;
      },
      std::string("the cursor ") + (visible ? "shown" : "hidden") + " at column " +
          std::to_string(column) + ", row " + std::to_string(row),
      timeout);
}

testing::AssertionResult TmuxSession::waitForCursorVisible(
    bool visible, std::chrono::milliseconds timeout) const {
  return waitUntil([&] { return cursor().visible == visible; },
                   std::string("the cursor to be ") + (visible ? "shown" : "hidden"), timeout);
}

testing::AssertionResult TmuxSession::waitForOutput(const std::string& text, int times,
                                                    std::chrono::milliseconds timeout) const {
  // Kept outside the condition so that the failure message can give the last count.
  int found = 0;
  testing::AssertionResult written = waitUntil(
      [&] {
        const std::string bytes = outputBytes();
        found = 0;
        // Counts matches that do not overlap, "aa" twice in "aaaa", and stops once there are
        // enough.
        for (size_t at = bytes.find(text); at != std::string::npos && found < times;
             at = bytes.find(text, at + text.size()))
          ++found;
        return found >= times;
      },
      testing::PrintToString(text) + " written " + std::to_string(times) + " times", timeout);
  if (!written) written << "(written " << found << " times)";
  return written;
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
  // Requires digits, so the echo command as typed, which still reads $?, does not match. The
  // topmost match on the screen counts.
  static const std::regex marker(R"(\[exit (\d+)\])");
  auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    for (const std::string& line : screen()) {
      std::smatch match;
      if (std::regex_search(line, match, marker)) return std::stoi(match[1]);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

std::string TmuxSession::screenDump() const {
  std::ostringstream dump;
  const CursorState at = cursor();
  dump << "the screen, cursor " << (at.visible ? "shown" : "hidden") << " at column " << at.column
       << ", row " << at.row << ":\n";
  int number = 0;
  for (const std::string& line : screen()) dump << std::setw(3) << ++number << "|" << line << "\n";
  return dump.str();
}

std::vector<std::string> TmuxSession::joinedScreen() const {
  return splitLines(tmux("capture-pane -p -J -t main"));
}

std::string TmuxSession::paneFormat(const std::string& format) const {
  // tmux ends its answer with a newline, which would spoil comparisons and number parsing.
  std::string value = tmux("display-message -p -t main " + shellQuote(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::optional<int> TmuxSession::programPid() const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    std::ifstream in(directory_ + "/program.pid");
    int pid = 0;
    // The file may be absent or still empty while the wrapper starts; both fail here and are tried
    // again for up to five seconds.
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

void TmuxSession::killServer() {
  tmux("kill-server");
}

std::string TmuxSession::outputBytes() const {
  // Read from the start at each call; a file that does not exist yet gives an empty string.
  std::ifstream in(directory_ + "/output.bytes", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TmuxSession::resize(int columns, int rows) {
  // The session was started detached, so its size is set here rather than taken from an attached
  // terminal.
  tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

}  // namespace vt::e2e
