// SPDX-License-Identifier: MIT
#include "platform/printers/pdf/default_paper.h"

#include <langinfo.h>
#include <locale.h>
#include <paper.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vt {

namespace {

// The paper of the user's locale: Letter where that is the custom, A4 elsewhere and where the
// locale cannot be loaded.
PaperSize localePaper(const std::string& name) {
  const char* const chosen = name.empty() ? "C" : name.c_str();
  const locale_t locale = ::newlocale(LC_PAPER_MASK, chosen, static_cast<locale_t>(nullptr));
  if (!locale) return A4Paper;
  // The two items are numbers, in millimetres, handed out in the place of a pointer.
  const auto millimetres = [locale](nl_item item) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(::nl_langinfo_l(item, locale)));
  };
  const bool letter = millimetres(_NL_PAPER_WIDTH) == 216 && millimetres(_NL_PAPER_HEIGHT) == 279;
  ::freelocale(locale);
  return letter ? LetterPaper : A4Paper;
}

// The size libpaper gives the paper named, in points; none for a name it does not know.
std::optional<PaperSize> libpaperSize(const char* name) {
  if (!name || !*name) return std::nullopt;
  const struct paper* const paper = ::paperinfo(name);
  if (!paper) return std::nullopt;
  const PaperSize size{::paperpswidth(paper), ::paperpsheight(paper)};
  // A4 and Letter as the program's own, which libpaper rounds otherwise.
  for (const PaperSize known : {A4Paper, LetterPaper})
    if (std::abs(size.width - known.width) < 1 && std::abs(size.height - known.height) < 1)
      return known;
  return size;
}

}  // namespace

PaperSize defaultPaper(const std::optional<std::string>& paperSize,
                       const std::string& paperLocale) {
  ::paperinit();
  std::optional<PaperSize> paper;
  if (paperSize && !paperSize->empty()) {
    paper = libpaperSize(paperSize->c_str());
  } else {
    // libpaper reads the system's setting itself; its name is the caller's to free.
    const std::unique_ptr<char, decltype(&std::free)> system(::systempapername(), &std::free);
    paper = libpaperSize(system.get());
  }
  ::paperdone();
  return paper ? *paper : localePaper(paperLocale);
}

}  // namespace vt
