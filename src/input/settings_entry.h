#pragma once

#include "app/context.h"

namespace vt {

void enterColumnCount(Context& ctx);
void enterStartColumn(Context& ctx);
void enterPrintAmount(Context& ctx);
void enterPrinterPort(Context& ctx);

}  // namespace vt
