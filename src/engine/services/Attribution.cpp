/*
 * Start only sets a flag and logs once; repeated calls return early.
 */
#include "engine/services/Attribution.h"

#include "engine/core/Log.h"

namespace sky {

void DesktopAttribution::Start() {
  if (started_) return;
  started_ = true;
  Log::Info("Attribution: started (desktop build, nothing is sent)");
}

}  // namespace sky
