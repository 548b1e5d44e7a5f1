#pragma once
// Kinds of chest-room prize; also the chest animation states (the value is the chest animator's
// integer "state").

#include "engine/assets/Fields.h"

namespace game {

enum class PrizeType { Normal = 0, Best = 1 };
enum class ChestAnimationState { Stop = 0, Idle = 1, Open = 2 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::PrizeType> {
  static constexpr const char* names[] = {"Normal", "Best"};
};
template <>
struct EnumNames<game::ChestAnimationState> {
  static constexpr const char* names[] = {"Stop", "Idle", "Open"};
};
}  // namespace sky
