// SPDX-License-Identifier: MIT
#pragma once

namespace vt {

// The program's version and the id of its build, "1.31.0 5e3a9c01d2f4". The executable and
// the modules each have it compiled in; a module whose identity differs from the program's is
// of another build and is not loaded.
const char* buildIdentity();

}  // namespace vt

// What every module exports beside its entry: the identity of the build it comes from.
extern "C" const char* vellotagger_module_build();
