#pragma once

#include <chrono>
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

// A private tmux server running a plain shell in a terminal of the given size; the tests
// type into it and read its screen.
class TmuxSession {
 public:
  TmuxSession(int columns, int rows, const std::vector<std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types a command line into the shell and presses Enter.
  void typeCommand(const std::string& commandLine);
  // Starts the program with the given arguments (already shell-quoted) and waits for its
  // first screen when waitText is given. After it ends the shell prints "[exit N]".
  void startProgram(const std::string& arguments = "", const std::string& waitText = "Status:");
  // Key names as tmux knows them ("Enter", "Down", "C-Left") or, with literal, plain text.
  void sendKeys(const std::string& keys);
  void sendLiteral(const std::string& text);

  std::vector<std::string> screen() const;
  std::string row(int row) const;  // 1-based, without trailing blanks
  std::vector<std::vector<ScreenCell>> cells() const;
  CursorState cursor() const;

  bool waitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
  // Waits until the screen has not changed for a while.
  void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(150)) const;
  // The exit status the shell printed after the program ended.
  std::optional<int> waitForExit(
      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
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
