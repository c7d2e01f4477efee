// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt {

// Characters a job's printer could not print as themselves: "?" in a raw printer's code
// page, the missing-glyph box on pages. The first few distinct characters and the first few
// places they were in are kept, with how many there were in all, so that one warning at the
// job's end can name them in bounded memory.
class MissingCharacters {
 public:
  static constexpr std::size_t Named = 10;

  // Where the labels added from now on come from, as the warning names it: a list's record
  // by the line it begins on, or 0 for labels of no list.
  void setPlace(int64_t place) { place_ = place; }
  void note(char32_t character) {
    ++count_;
    if (characters_.size() < Named &&
        std::find(characters_.begin(), characters_.end(), character) == characters_.end())
      characters_.push_back(character);
    if (place_ == lastPlace_ && placeCount_ > 0) return;
    lastPlace_ = place_;
    ++placeCount_;
    if (places_.size() < Named) places_.push_back(place_);
  }

  bool any() const { return count_ > 0; }
  int64_t count() const { return count_; }
  const std::vector<char32_t>& characters() const { return characters_; }
  // The places, in the order they came, each once while it lasts.
  const std::vector<int64_t>& places() const { return places_; }
  int64_t placeCount() const { return placeCount_; }

 private:
  int64_t place_ = 0;
  int64_t lastPlace_ = 0;
  int64_t count_ = 0;
  int64_t placeCount_ = 0;
  std::vector<char32_t> characters_;
  std::vector<int64_t> places_;
};

}  // namespace vt
