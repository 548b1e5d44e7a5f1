// The browser build's connectivity: a page has no interfaces to list (getifaddrs fails there), but
// the browser knows whether it is online and says so with the online/offline events.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/services/NetworkReachability.h"

namespace {

// Works on the page and in its workers (WorkerNavigator has onLine too).
EM_JS(int, BrowserOnline, (),
      { return (typeof navigator == 'undefined' || navigator.onLine) ? 1 : 0; });

}  // namespace

namespace sky {

bool PlatformReachable() {
  return BrowserOnline() != 0;
}

}  // namespace sky
#endif
