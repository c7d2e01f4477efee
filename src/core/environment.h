// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vt {

// What the environment says of one of the printers LPT1 to LPT3.
struct PrinterVariables {
  std::optional<std::string> target;  // VELLOTAGGER_LPTn; none when it is unset
  std::string stock;                  // VELLOTAGGER_LPTn_STOCK
  std::string offset;                 // VELLOTAGGER_LPTn_OFFSET
  // Where messages say the target was written when it was not VELLOTAGGER_LPTn: a settings
  // file's line ("~/.config/vellotagger/settings:3: printer = 'lpt1'"), or empty for a value
  // the command line gave, which messages name the printer by; none for the variable.
  std::optional<std::string> targetLabel = {};
  // VELLOTAGGER_LPTn_PAPER_CHECK: "off" lets a stock's paper the printer does not list pass.
  std::string paperCheck = {};
  // VELLOTAGGER_LPTn_CODEPAGE: the encoding of the printer text, by the name iconv knows.
  std::string codePage = {};
  // How the lines are set on pages: VELLOTAGGER_LPTn_FONT (a font name), _ALIGN (left or
  // center) and _VALIGN (top or middle), as written.
  std::string font = {};
  std::string align = {};
  std::string valign = {};
};

// The environment variables the program reads, read once at the start and handed down, so
// that what a part sees is what it was given.
struct Environment {
  std::array<PrinterVariables, 3> printers;  // LPT1 to LPT3
  std::optional<std::string> timeout;        // VELLOTAGGER_TIMEOUT
  // Where gLabels' template database is looked for.
  std::string configHome;  // XDG_CONFIG_HOME
  std::string dataDirs;    // XDG_DATA_DIRS
  std::string home;        // HOME
  // The locale whose paper the user writes on: LC_ALL, else LC_PAPER, else LANG, as the C
  // library chooses; empty when none is set.
  std::string paperLocale;
  // The paper libpaper's users write on, which comes before the locale's: PAPERSIZE ("a4",
  // "letter"); none when it is unset. libpaper itself reads /etc/papersize (or PAPERCONF's
  // file) when it is not set.
  std::optional<std::string> paperSize;
  // The locale whose addresses are the user's own, whose country is the home country of
  // address blocks: LC_ALL, else LC_ADDRESS, else LANG, as the C library chooses.
  std::string addressLocale;
  // The locale whose character set the terminal shows: LC_ALL, else LC_CTYPE, else LANG.
  std::string textLocale;
  std::string terminalType;  // TERM
  // What tells which pictures the terminal shows, as NAME=VALUE (TERM, TERM_PROGRAM,
  // KITTY_WINDOW_ID, ...), for a preview.
  std::vector<std::string> terminalVariables;
  // The folder of the system's settings in place of the one the program was built for
  // (/etc): VELLOTAGGER_SYSCONFDIR, for tests.
  std::string systemConfigFolder;
};

// The environment in NAME=VALUE entries, as `environ` holds them up to a null pointer. Where
// a name comes twice the first counts, as for getenv.
Environment environmentOf(const char* const* entries);

}  // namespace vt
