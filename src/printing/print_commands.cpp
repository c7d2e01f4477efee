/*
 * Defines two functions that take a Context and do nothing.
 */
#include "printing/print_commands.h"

namespace vt {

void printTestPattern(Context&) {}
void printLabels(Context&) {}

}  // namespace vt
