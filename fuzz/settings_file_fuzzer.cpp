// SPDX-License-Identifier: MIT
// Any two settings files: a message for each mistake that names its file and a line of it,
// a screen start within the screen's rules, and a listing of printable lines, each with an
// origin that is a default, a variable or a line of one of the files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "fuzz_input.h"
#include "input/settings_entry.h"

namespace {

std::size_t lineCount(const std::string& text) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// "NAME:LINE" with LINE a line of one of the files.
bool namesALine(const std::string& origin, const std::vector<vt::SettingsText>& files) {
  for (const vt::SettingsText& file : files) {
    if (!origin.starts_with(file.name + ":")) continue;
    const std::string rest = origin.substr(file.name.size() + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0) continue;
    const std::size_t line = std::stoul(rest.substr(0, digits));
    if (line >= 1 && line <= lineCount(file.text)) return true;
  }
  return false;
}

bool printable(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n') || byte == 0x7F;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput input(data, size);
  std::vector<vt::SettingsText> files{{"/etc/vellotagger/settings", input.text(400)}, {"~/s", {}}};
  while (!input.empty()) files[1].text.push_back(static_cast<char>(input.byte()));

  const vt::Settings settings = vt::settingsInForce(vt::Environment{}, files);
  for (const std::string& problem : settings.problems) FUZZ_CHECK(namesALine(problem, files));
  const vt::ScreenStart& start = settings.screenStart;
  FUZZ_CHECK(vt::columnsFit(start.columns, start.startColumn));
  FUZZ_CHECK(vt::amountFits(start.rows) && start.rows >= 1);
  FUZZ_CHECK(start.printer >= 0 && start.printer <= 2);
  for (const vt::SettingInForce& setting : settings.listing)
    FUZZ_CHECK(setting.origin == "default" || namesALine(setting.origin, files));
  FUZZ_CHECK(printable(vt::settingsListing(settings)));
  return 0;
}
