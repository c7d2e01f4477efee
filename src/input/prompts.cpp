#include "input/prompts.h"

namespace vt {

void editMessageLine(Context&) {}
void promptPathname(Context&) {}

}  // namespace vt
