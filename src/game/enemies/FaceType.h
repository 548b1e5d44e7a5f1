#pragma once
// Face a ragdoll enemy shows.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class FaceType { Angry = 0, Scared = 1, Dead = 2 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::FaceType> {
  static constexpr const char* names[] = {"Angry", "Scared", "Dead"};
};
}  // namespace sky
