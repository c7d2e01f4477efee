// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt::e2e {

// One cell of the terminal as tmux shows it, colours as PC colour numbers (-1: default).
struct ScreenCell {
  std::string glyph = " ";
  int foreground = -1;
  int background = -1;
  bool bold = false;
};

struct CursorState {
  int column = 0;  // 1-based
  int row = 0;     // 1-based
  bool visible = false;
};

// How long a wait gives the program before the test fails: far longer than any step takes.
inline constexpr std::chrono::milliseconds WaitTimeout{5000};

// A private tmux server running a plain shell in a terminal of the given size; the tests
// type into it and read its screen. The shell's environment is a fixed one, the stall limit
// as stall_limit.h says, and `environment` ("NAME=value").
class TmuxSession {
 public:
  TmuxSession(int columns, int rows, const std::vector<std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types a command line into the shell and presses Enter.
  void typeCommand(const std::string& commandLine);
  // Starts the program with the given arguments (already shell-quoted). With waitText, waits
  // until its first screen stands whole: that text shows, and so does the footer, whose row
  // comes last in the screen's write. After it ends the shell prints "[exit N]".
  void startProgram(const std::string& arguments = "", const std::string& waitText = "Status:");
  // The command line that starts the program with those arguments and records its pid for
  // programPid(), for a test that types the rest of the line itself.
  std::string programCommand(const std::string& arguments = "") const;
  // Key names as tmux knows them ("Enter", "Down", "C-Left") or, with literal, plain text.
  void sendKeys(const std::string& keys);
  void sendLiteral(const std::string& text);

  std::vector<std::string> screen() const;
  std::string row(int row) const;  // 1-based, without trailing blanks
  std::vector<std::vector<ScreenCell>> cells() const;
  CursorState cursor() const;

  // The waits look every 20 ms until their condition holds. One that runs out of time fails
  // with what it waited for and the screen as it stood then.
  testing::AssertionResult waitUntil(const std::function<bool()>& condition,
                                     const std::string& what,
                                     std::chrono::milliseconds timeout = WaitTimeout) const;
  // `text` anywhere on the screen, or on one row.
  testing::AssertionResult waitFor(const std::string& text,
                                   std::chrono::milliseconds timeout = WaitTimeout) const;
  testing::AssertionResult waitForRow(int row, const std::string& text,
                                      std::chrono::milliseconds timeout = WaitTimeout) const;
  // The cursor at that cell (1-based) and shown or hidden.
  testing::AssertionResult waitForCursor(int column, int row, bool visible = true,
                                         std::chrono::milliseconds timeout = WaitTimeout) const;
  testing::AssertionResult waitForCursorVisible(
      bool visible, std::chrono::milliseconds timeout = WaitTimeout) const;
  // `text` in what the program wrote to the terminal, at least `times` times in all. tmux
  // copies the bytes out only after it has drawn them, so the screen has them too by then.
  testing::AssertionResult waitForOutput(const std::string& text, int times = 1,
                                         std::chrono::milliseconds timeout = WaitTimeout) const;
  // The exit status the shell printed after the program ended.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = WaitTimeout) const;
  // The screen's rows, numbered, and the cursor: for failure messages.
  std::string screenDump() const;
  // The screen with wrapped rows joined into one line each.
  std::vector<std::string> joinedScreen() const;
  // A tmux format such as "#{alternate_on}" expanded for the pane.
  std::string paneFormat(const std::string& format) const;
  // The process id of the program last started, once it has started.
  std::optional<int> programPid() const;
  // Ends the tmux server: the terminal goes away under the program.
  void killServer();
  // Every byte the program wrote to the terminal so far.
  std::string outputBytes() const;
  void resize(int columns, int rows);
  std::string directory() const { return directory_; }

 private:
  std::string tmux(const std::string& arguments) const;

  std::string socket_;
  std::string directory_;
};

std::string shellQuote(const std::string& text);

}  // namespace vt::e2e
