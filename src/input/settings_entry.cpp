#include "input/settings_entry.h"

namespace vt {

void enterColumnCount(Context&) {}
void enterStartColumn(Context&) {}
void enterPrintAmount(Context&) {}
void enterPrinterPort(Context&) {}

}  // namespace vt
