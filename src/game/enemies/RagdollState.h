#pragma once
// Life of a ragdoll enemy (the same two values go to its puppet), where a living one is between a
// grab and standing up again, and the voice it dies with.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class RagdollState { Alive = 0, Dead = 1 };

// From the first grab to standing up again, in order. A body grabbed again while down from a
// throw stays Thrown: it fell once already and only getting up clears that.
enum class RagdollPhase {
  Standing,  // on its feet (knocked over by a hit, perhaps, but never grabbed)
  Grabbed,   // limp in the rope's hold since the grab
  Thrown,    // let go: flying, or down until it gets up
};

enum class Gender { Male = 0, Female = 1 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::RagdollState> {
  static constexpr const char* names[] = {"Alive", "Dead"};
};
template <>
struct EnumNames<game::Gender> {
  static constexpr const char* names[] = {"Male", "Female"};
};
}  // namespace sky
