#pragma once
// Body part kind: Head doubles damage, Spine runs the landing test, Small and Hip behave alike.

namespace sky {
template <class E>
struct EnumNames;
}

namespace game {

enum class MuscleType { Small = 0, Head = 1, Hip = 2, Spine = 3 };

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::MuscleType> {
  static constexpr const char* names[] = {"Small", "Head", "Hip", "Spine"};
};
}  // namespace sky
