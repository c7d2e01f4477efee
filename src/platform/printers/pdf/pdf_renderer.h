// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "core/page_output.h"

namespace vt {

// PDF pages drawn with cairo in DejaVu Sans Mono, streamed into the target as they are made.
std::unique_ptr<PageRenderer> makePdfRenderer();
// Why no page can be drawn (the font is not installed), or empty.
std::string pdfRendererProblem();

}  // namespace vt
