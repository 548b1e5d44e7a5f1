#pragma once
// A channel between subsystems: listeners connect a function and get a token to disconnect with.
// Raising a signal with no listeners does nothing. A listener may connect or disconnect (itself or
// others) while the signal is being raised; changes take effect for the next raise. A `static`
// Signal outlives scene loads, so every listener must disconnect when hidden or destroyed.

#include <algorithm>
#include <cstdint>
#include <functional>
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

  SignalToken Connect(Listener listener) {
    SignalToken token{++lastId_};
    listeners_.push_back({token.id, std::move(listener)});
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

  void Raise(Args... args) {
    ++raising_;
    const size_t n = listeners_.size();  // listeners added while raising wait for the next raise
    for (size_t i = 0; i < n; ++i) {
      if (listeners_[i].id == 0) continue;
      Listener call = listeners_[i].fn;  // the slot may move if a listener connects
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
    Listener fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Slot& s) { return s.id == 0; });
  }

  std::vector<Slot> listeners_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
};

}  // namespace sky
