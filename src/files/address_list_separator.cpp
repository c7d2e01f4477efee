// SPDX-License-Identifier: MIT
#include "files/address_list_separator.h"

#include <algorithm>
#include <array>

namespace vt {

namespace {

// Works out which of comma, semicolon and tab separates a list's fields, from its first line with
// text. start() reads ahead into held_, countSeparators() counts in those bytes, and
// guessSeparator() turns the counts into a separator or a message. read() then hands the held
// bytes on before it goes back to the source, so looking ahead loses nothing of the list.
struct Candidate {
  int separator;
  std::size_t count;
  const char* name;  // plural
};

std::string counted(const Candidate& candidate) {
  std::string name = candidate.name;
  // The names are plural, so one is made singular by dropping its last letter: "1 comma".
  if (candidate.count == 1) name.pop_back();
  return std::to_string(candidate.count) + " " + name;
}

}  // namespace

HeaderCount countSeparators(std::string_view start) {
  HeaderCount count;
  bool quoted = false;
  bool fieldStart = true;
  bool text = false;
  for (std::size_t at = 0; at < start.size(); ++at) {
    const char c = start[at];
    if (quoted) {
      if (c != '"') continue;
      if (at + 1 == start.size()) return count;  // a doubled quote may follow
      if (start[at + 1] == '"')
        ++at;
      else
        quoted = false;
      continue;
    }
    if (c == '\n' || c == '\r') {
      if (text) {
        count.complete = true;
        return count;
      }
      if (c == '\r' && at + 1 < start.size() && start[at + 1] == '\n') ++at;
      // A line of only blanks and separators is not the header, so its counts are dropped and only
      // the line number goes on.
      count = {0, 0, 0, count.line + 1, false};
      fieldStart = true;
      continue;
    }
    if (c == ',' || c == ';' || c == '\t') {
      ++(c == ',' ? count.commas : c == ';' ? count.semicolons : count.tabs);
      fieldStart = true;
      continue;
    }
    // A quote opens a field only where the field begins, as the reader has it.
    quoted = c == '"' && fieldStart;
    text = text || c != ' ';
    fieldStart = false;
  }
  return count;
}

SeparatorGuess guessSeparator(const HeaderCount& count) {
  std::array<Candidate, 3> candidates{{{',', count.commas, "commas"},
                                       {';', count.semicolons, "semicolons"},
                                       {'\t', count.tabs, "tabs"}}};
  // Stable, so equal counts stay in the order comma, semicolon, tab in the message.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.count > b.count; });
  const Candidate& most = candidates[0];
  const Candidate& next = candidates[1];
  if (most.count == 0) return {NoSeparator, {}};
  // With 4 commas and 2 semicolons, 4 >= 4 gives the comma; with 3 and 2, 3 < 4 is refused. A lone
  // separator passes, as next.count is 0.
  if (most.count >= 2 * next.count) return {most.separator, {}};
  std::string found = counted(most) + " and " + counted(next);
  if (candidates[2].count > 0)
    found = counted(most) + ", " + counted(next) + " and " + counted(candidates[2]);
  return {0, "the header line has " + found +
                 " outside quotes, so which one separates the fields cannot be told; "
                 "--separator says it"};
}

std::string_view HeldStartBytes::start() {
  // The count is taken again only when a line has ended, so that bytes coming a few at a
  // time cost no more than a block.
  for (bool lineEnded = true; !ended_ && held_.size() < MaxGuessBytes;) {
    if (lineEnded && countSeparators(held_).complete) break;
    const std::size_t kept = held_.size();
    held_.resize(MaxGuessBytes);
    const std::size_t got = bytes_.read(held_.data() + kept, MaxGuessBytes - kept);
    held_.resize(kept + got);
    ended_ = got == 0;
    lineEnded = held_.find_first_of("\r\n", kept) != std::string::npos;
  }
  // The view points into held_, so it is good only until read() empties that.
  return std::string_view(held_).substr(at_);
}

std::size_t HeldStartBytes::read(char* buffer, std::size_t size) {
  if (at_ == held_.size()) return ended_ ? 0 : bytes_.read(buffer, size);
  const std::size_t count = std::min(size, held_.size() - at_);
  held_.copy(buffer, count, at_);
  at_ += count;
  // Once emptied, held_.size() and at_ are both 0, which sends the next read() to the source.
  if (at_ == held_.size()) {
    held_.clear();
    held_.shrink_to_fit();
    at_ = 0;
  }
  return count;
}

}  // namespace vt
