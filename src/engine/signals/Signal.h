#pragma once
// A channel between subsystems: listeners connect a function and get a token to disconnect with.
// Raising a signal with no listeners does nothing. A listener may connect or disconnect (itself or
// others) while the signal is being raised: a listener connected meanwhile is first called on the
// next raise, and a disconnected one is not called again, not even later in the same raise. A
// `static` Signal outlives scene loads, so every listener must disconnect when hidden or destroyed.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sky {

struct SignalToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  // A copy starts with no listeners: an instantiated component must not call the listeners of
  // the template it was copied from. Moving keeps them.
  Signal(const Signal&) {}
  Signal& operator=(const Signal& other) {
    if (this != &other) DisconnectAll();
    return *this;
  }
  Signal(Signal&&) noexcept = default;
  Signal& operator=(Signal&&) noexcept = default;

  SignalToken Connect(Listener listener) {
    SignalToken token{++lastId_};
    listeners_.push_back({token.id, std::make_unique<Listener>(std::move(listener))});
    return token;
  }

  // Safe with stale or empty tokens. Clears the token.
  void Disconnect(SignalToken& token) {
    if (!token) return;
    for (Slot& slot : listeners_) {
      if (slot.id == token.id) slot.id = 0;
    }
    token = {};
    if (raising_ == 0) Compact();
  }

  // No allocation: listeners live in their own blocks, so a listener that connects another
  // (moving the slots) still runs from where it was.
  void Raise(Args... args) {
    if (listeners_.empty()) return;
    ++raising_;
    const size_t n = listeners_.size();  // listeners added while raising wait for the next raise
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].id == 0) continue;
      Listener& call = *listeners_[i].fn;
      call(args...);
    }
    if (--raising_ == 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  int listenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(),
                                          [](const Slot& s) { return s.id != 0; }));
  }
  void DisconnectAll() {
    for (Slot& slot : listeners_) slot.id = 0;
    if (raising_ == 0) Compact();
  }

 private:
  struct Slot {
    uint64_t id;
    std::unique_ptr<Listener> fn;  // removed only by Compact, never while raising
  };
  void Compact() {
    std::erase_if(listeners_, [](const Slot& s) { return s.id == 0; });
  }

  std::vector<Slot> listeners_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
};

}  // namespace sky
