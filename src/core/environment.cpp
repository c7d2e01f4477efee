// SPDX-License-Identifier: MIT
#include "core/environment.h"

#include <string_view>

namespace vt {

namespace {

// Builds one Environment from the NAME=VALUE entries, with its own copy of every value, so the
// entries need not outlive the call. environmentOf drives the work: each lookup goes through
// variable, which scans the entries from the start, while text turns an unset name into an empty
// string and firstLocale takes the first name with a non-empty value. The optional fields filled
// straight from variable keep an unset name apart from one set to nothing.
std::optional<std::string> variable(const char* const* entries, std::string_view name) {
  for (; entries && *entries; ++entries) {
    const std::string_view entry = *entries;
    // The length test comes first so that entry[name.size()] is in range; the '=' test keeps
    // "VELLOTAGGER_LPT1" from matching "VELLOTAGGER_LPT1_STOCK=...".
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
      return std::string(entry.substr(name.size() + 1));
  }
  return std::nullopt;
}

std::string text(const char* const* entries, std::string_view name) {
  return variable(entries, name).value_or("");
}

// The C library passes over a locale variable that is set but empty.
std::string firstLocale(const char* const* entries, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (std::string value = text(entries, name); !value.empty()) return value;
  return {};
}

}  // namespace

Environment environmentOf(const char* const* entries) {
  Environment environment;
  for (std::size_t at = 0; at < environment.printers.size(); ++at) {
    const std::string name = "VELLOTAGGER_LPT" + std::to_string(at + 1);
    // The braces fill target, stock and offset by their order in PrinterVariables; targetLabel
    // keeps its default of none, which marks the target as the variable's own.
    environment.printers[at] = {variable(entries, name), text(entries, name + "_STOCK"),
                                text(entries, name + "_OFFSET")};
    environment.printers[at].paperCheck = text(entries, name + "_PAPER_CHECK");
    environment.printers[at].codePage = text(entries, name + "_CODEPAGE");
    environment.printers[at].font = text(entries, name + "_FONT");
    environment.printers[at].align = text(entries, name + "_ALIGN");
    environment.printers[at].valign = text(entries, name + "_VALIGN");
  }
  environment.timeout = variable(entries, "VELLOTAGGER_TIMEOUT");
  environment.configHome = text(entries, "XDG_CONFIG_HOME");
  environment.dataDirs = text(entries, "XDG_DATA_DIRS");
  environment.home = text(entries, "HOME");
  environment.paperLocale = firstLocale(entries, {"LC_ALL", "LC_PAPER", "LANG"});
  environment.paperSize = variable(entries, "PAPERSIZE");
  environment.addressLocale = firstLocale(entries, {"LC_ALL", "LC_ADDRESS", "LANG"});
  environment.textLocale = firstLocale(entries, {"LC_ALL", "LC_CTYPE", "LANG"});
  environment.terminalType = text(entries, "TERM");
  // Unset names are left out, but one set to nothing still adds an entry such as "TMUX=".
  for (std::string_view name :
       {"TERM", "COLORTERM", "TERM_PROGRAM", "TERM_PROGRAM_VERSION", "LC_TERMINAL", "VTE_VERSION",
        "KONSOLE_VERSION", "KITTY_WINDOW_ID", "WT_SESSION", "TMUX", "MLTERM", "WEZTERM_EXECUTABLE",
        "ALACRITTY_LOG", "ALACRITTY_WINDOW_ID", "ITERM_SESSION_ID", "TERMINOLOGY"})
    if (std::optional<std::string> value = variable(entries, name))
      environment.terminalVariables.push_back(std::string(name) + "=" + *value);
  environment.systemConfigFolder = text(entries, "VELLOTAGGER_SYSCONFDIR");
  return environment;
}

}  // namespace vt
