#pragma once
// Whether the device can reach the network. Desktop: DesktopReachability (a non-loopback
// interface is up, unless forced offline with --offline); tests: ReachabilityDouble.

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
  explicit DesktopReachability(bool forcedOffline = false) : forcedOffline_(forcedOffline) {}
  bool IsReachable() const override;
  void SetForcedOffline(bool offline) { forcedOffline_ = offline; }
  bool ForcedOffline() const { return forcedOffline_; }

 private:
  bool forcedOffline_;
};

// True when the list has an interface that is up and running, is not loopback and has an IPv4 or
// IPv6 address.
bool HasExternalInterface(const ifaddrs* list);

}  // namespace sky
