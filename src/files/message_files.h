#pragma once

#include "app/context.h"

namespace vt {

void loadMessages(Context& ctx);
void saveMessages(Context& ctx);

}  // namespace vt
