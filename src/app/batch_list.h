// SPDX-License-Identifier: MIT
#pragma once

#include "app/batch.h"
#include "app/batch_options.h"

namespace vt {

// --list: one label per record of an address list on the printer (as its text on the
// sheet layout, or as pages on a stock), or with --dry-run the labels as text on standard
// output. The printer is checked and the job planned before the list is opened; the list is
// read as it is printed, so its length costs no memory. Returns the exit code.
int printAddressList(const BatchRequest& request, BatchParts& parts);

}  // namespace vt
