#pragma once

#include <string_view>

#include "app/context.h"

namespace vt {

// Rows 17 and 18 of the work window: the message row and the detail row.
constexpr int StatusRow = 17;
constexpr int StatusDetailRow = 18;
constexpr int StatusColumn = 6;

// Rewrites the field column (rows 1 to 13 of the work window) from the job.
void refreshFields(Context& ctx);

void showStatus(Console& console, std::string_view text);
void showStatusDetail(Console& console, std::string_view text);
void clearStatus(Console& console);

// The three menu lines below the fields, drawn in light cyan with yellow keys.
void writeMenuLines(Console& console);

}  // namespace vt
