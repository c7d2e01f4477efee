#pragma once

#include <memory>

#include "core/page_output.h"

namespace vt {

// PDF pages drawn with cairo in DejaVu Sans Mono, streamed into the target as they are made.
std::unique_ptr<PageRenderer> makePdfRenderer();

}  // namespace vt
