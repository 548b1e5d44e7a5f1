#include "engine/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sky {

void PersistBrowserStorage() {
#ifdef __EMSCRIPTEN__
  // The file system lives on the main thread; skyPersist (web/shell.html) coalesces the syncs.
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.skyPersist) Module.skyPersist();
  });
#endif
}

}  // namespace sky
