// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/printers/pages_module.h"

namespace vt::test {

// The pages module, linked into the tests, as the program makes it for an environment that
// sets nothing.
inline PagesModule& testPagesModule() {
  static const std::unique_ptr<PagesModule> module(vellotagger_pages_module(ModuleSettings{}));
  return *module;
}

}  // namespace vt::test
