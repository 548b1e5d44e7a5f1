#pragma once

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

// What a rewarded button gives when its video paid.
enum class RewardedAdType : int {
  Dismissed = 0,    // nothing
  MultiplyGem = 1,  // the multiplied level reward, then the level ends
  AddGem = 2,       // a payment, the level goes on
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::RewardedAdType> {
  static constexpr const char* names[] = {"Dismissed", "MultiplyGem", "AddGem"};
};
}  // namespace sky
