// SPDX-License-Identifier: MIT
// Any --list value: "csv:", "tsv:", "text:", "vcard:" or "ldif:" before the name sets the
// format and the rest is
// the name, otherwise the whole value is the name and its ending sets the format (worked out
// here on its own); messages call "-" standard input and any other name by itself; and a value
// the options take names a list, never nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/batch_options.h"
#include "files/address_list.h"
#include "fuzz_input.h"

namespace {

std::string lowerEnding(std::string_view value, std::size_t length) {
  std::string ending(value.substr(value.size() - std::min(length, value.size())));
  for (char& c : ending)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ending;
}

// Plain text when no ending names a format.
std::pair<vt::ListFormat, bool> formatOfEnding(std::string_view value) {
  const std::string ending = lowerEnding(value, 4);
  if (ending == ".csv") return {vt::ListFormat::Csv, true};
  if (ending == ".tsv" || ending == ".tab") return {vt::ListFormat::Tsv, true};
  if (ending == ".vcf" || lowerEnding(value, 6) == ".vcard") return {vt::ListFormat::Vcard, true};
  if (lowerEnding(value, 5) == ".ldif") return {vt::ListFormat::Ldif, true};
  return {vt::ListFormat::Text, false};
}

void checkName(const std::string& value) {
  const vt::ListName list = vt::parseListName(value);
  const std::pair<std::string_view, vt::ListFormat> prefixes[] = {{"csv:", vt::ListFormat::Csv},
                                                                  {"tsv:", vt::ListFormat::Tsv},
                                                                  {"text:", vt::ListFormat::Text},
                                                                  {"vcard:", vt::ListFormat::Vcard},
                                                                  {"ldif:", vt::ListFormat::Ldif}};
  bool prefixed = false;
  for (const auto& [prefix, format] : prefixes) {
    if (!value.starts_with(prefix)) continue;
    FUZZ_CHECK(list.format == format);
    FUZZ_CHECK(list.path == value.substr(prefix.size()));
    FUZZ_CHECK(list.formatNamed);
    prefixed = true;
  }
  if (!prefixed) {
    FUZZ_CHECK(list.path == value);
    const auto [format, named] = formatOfEnding(value);
    FUZZ_CHECK(list.format == format);
    FUZZ_CHECK(list.formatNamed == named);
  }
  FUZZ_CHECK(list.standardInput() == (list.path == "-"));
  FUZZ_CHECK(list.shownName() == (list.standardInput() ? "standard input" : list.path));
}

// As a script gives it.
void checkOption(const std::string& value) {
  const vt::BatchRequest request =
      vt::checkBatchOptions(vt::parseCommandLine({"--list", value, "--dry-run"}));
  if (!request.refusal.empty()) return;
  FUZZ_CHECK(request.action == vt::BatchAction::PrintList);
  FUZZ_CHECK(!vt::parseListName(request.listFile).path.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // An argument ends at its first zero byte.
  std::string value(reinterpret_cast<const char*>(data), size);
  value.resize(std::min(value.find('\0'), value.size()));
  checkName(value);
  checkOption(value);
  return 0;
}
