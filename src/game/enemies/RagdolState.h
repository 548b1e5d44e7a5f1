#pragma once
// Life of a ragdoll enemy (the same two values go to its puppet), and the voice it dies with.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class RagdolState { Alive = 0, Dead = 1 };

enum class Gender { Male = 0, Female = 1 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::RagdolState> {
  static constexpr const char* names[] = {"Alive", "Dead"};
};
template <>
struct EnumNames<game::Gender> {
  static constexpr const char* names[] = {"Male", "Female"};
};
}  // namespace sky
