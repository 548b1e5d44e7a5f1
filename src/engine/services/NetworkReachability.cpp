/*
 * Judges connectivity from local state without sending traffic: the forced flags answer first,
 * then the platform, which outside the browser means scanning the interface list.
 */
#include "engine/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace sky {

bool HasExternalInterface(const ifaddrs* list) {
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    // getifaddrs may leave ifa_addr null, so this must precede reading the family.
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) return true;
  }
  return false;
}

bool DesktopReachability::IsReachable() const {
  if (forcedOffline_) return false;
  if (forcedOnline_) return true;
  return PlatformReachable();
}

#ifndef __EMSCRIPTEN__  // the browser asks navigator.onLine (BrowserReachability.cpp)
bool PlatformReachable() {
  ifaddrs* list = nullptr;
  // A failed query reads as unreachable and leaves no list to free.
  if (getifaddrs(&list) != 0) return false;
  const bool reachable = HasExternalInterface(list);
  freeifaddrs(list);
  return reachable;
}
#endif

}  // namespace sky
