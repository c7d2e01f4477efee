// SPDX-License-Identifier: MIT
#ifdef __SANITIZE_ADDRESS__
// Blocks that are lost in the libraries, not in the program: fontconfig, through which the
// label pages find their font, loses some of its configuration as it reads it (the program
// has the same suppression), and glibc's newlocale some of LOCPATH, which a test sets.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:__argz_add_sep\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
