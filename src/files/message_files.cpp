#include "files/message_files.h"

namespace vt {

void loadMessages(Context& ctx) { ctx.job.skipPathPrompt = false; }
void saveMessages(Context&) {}

}  // namespace vt
