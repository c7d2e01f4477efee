// SPDX-License-Identifier: MIT
#pragma once

#include "core/label_job.h"
#include "screen/console.h"

namespace vt {

// Rewrites the field column (rows 1 to 13 of the work window) from the job.
void refreshFields(Console& console, const LabelJob& job);

// The three menu lines below the fields, drawn in light cyan with yellow keys.
void writeMenuLines(Console& console);

}  // namespace vt
