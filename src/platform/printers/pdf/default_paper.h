// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "core/label_stock.h"

namespace vt {

// The paper a job without a label stock is laid out on where the printer names none: the one
// `paperSize` names (PAPERSIZE) when libpaper knows it, else libpaper's system paper
// (/etc/papersize, or the file PAPERCONF names) when it knows that one, else the paper of
// the locale named (LC_PAPER's value, or LC_ALL's or LANG's): Letter where that is the
// custom, A4 elsewhere and where the locale names none.
PaperSize defaultPaper(const std::optional<std::string>& paperSize, const std::string& paperLocale);

}  // namespace vt
