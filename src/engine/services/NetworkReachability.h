#pragma once
// Whether the device can reach the network. Desktop: DesktopReachability (a non-loopback
// interface is up, unless forced with --offline or --online); tests: ReachabilityDouble.

struct ifaddrs;

namespace sky {

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  // Cheap enough to ask once a second (one getifaddrs on desktop).
  virtual bool IsReachable() const = 0;
};

class DesktopReachability final : public NetworkReachability {
 public:
  // Forced offline wins over forced online; neither: the machine's interfaces decide.
  explicit DesktopReachability(bool forcedOffline = false, bool forcedOnline = false)
      : forcedOffline_(forcedOffline), forcedOnline_(forcedOnline) {}
  bool IsReachable() const override;
  void SetForcedOffline(bool offline) { forcedOffline_ = offline; }
  bool ForcedOffline() const { return forcedOffline_; }

 private:
  bool forcedOffline_;
  bool forcedOnline_;
};

// What the platform says when nothing is forced: on desktop an external interface is up
// (getifaddrs); in the browser, navigator.onLine, which its online/offline events keep current.
bool PlatformReachable();

// True when the list has an interface that is up and running, is not loopback and has an IPv4 or
// IPv6 address.
bool HasExternalInterface(const ifaddrs* list);

}  // namespace sky
