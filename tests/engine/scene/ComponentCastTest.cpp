// The remembered cast must give what dynamic_cast gives, for every class, on every call (the
// first, which fills the table, and the later ones, which read it), on any thread, and after
// the table is full.

#include <gtest/gtest.h>

#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/scene/ComponentCast.h"

namespace sky {
namespace {

struct Base {
  virtual ~Base() = default;
  int base = 0;
};
struct Derived : Base {};
struct Leaf final : Derived {};
struct Other : Base {};
// An interface behind another base: its subobject sits at an offset from the Base one.
struct Pickable {
  virtual ~Pickable() = default;
  double weight = 1.0;
};
struct Padding {
  virtual ~Padding() = default;
  char bytes[40] = {};
};
struct Prop : Base, Padding, Pickable {};

template <int N>
struct Numbered : Base {};

template <class T>
void ExpectSameAsDynamicCast(Base* object) {
  EXPECT_EQ(ComponentCast<T>(object), dynamic_cast<T*>(object));
}

TEST(ComponentCast, AgreesWithDynamicCastOnFirstAndLaterCalls) {
  Base base;
  Derived derived;
  Leaf leaf;
  Other other;
  Prop prop;
  Base* const objects[] = {&base, &derived, &leaf, &other, &prop, nullptr};
  for (int round = 0; round < 3; ++round) {
    for (Base* object : objects) {
      SCOPED_TRACE(object ? typeid(*object).name() : "null");
      ExpectSameAsDynamicCast<Derived>(object);
      ExpectSameAsDynamicCast<Leaf>(object);
      ExpectSameAsDynamicCast<Other>(object);
      ExpectSameAsDynamicCast<Pickable>(object);
      ExpectSameAsDynamicCast<const Derived>(object);
    }
  }
  // The cross cast lands on the interface itself, not on the start of the object.
  Pickable* pickable = ComponentCast<Pickable>(static_cast<Base*>(&prop));
  ASSERT_NE(pickable, nullptr);
  EXPECT_EQ(pickable->weight, 1.0);
  EXPECT_NE(static_cast<void*>(pickable), static_cast<void*>(&prop));
}

TEST(ComponentCast, AgreesOnManyThreadsAtOnce) {
  Leaf leaf;
  Prop prop;
  Other other;
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10000; ++i) {
        if (ComponentCast<Pickable>(static_cast<Base*>(&prop)) != static_cast<Pickable*>(&prop))
          ++wrong[t];
        if (ComponentCast<Pickable>(static_cast<Base*>(&leaf)) != nullptr) ++wrong[t];
        if (ComponentCast<Derived>(static_cast<Base*>(&other)) != nullptr) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// More classes than the table has slots: the ones past it are cast the slow way, still right.
template <int... N>
void CastEachNumbered(std::integer_sequence<int, N...>, int& wrong) {
  std::tuple<Numbered<N>...> objects;
  Base* all[] = {&std::get<N>(objects)...};
  for (int round = 0; round < 2; ++round) {
    for (Base* object : all) {
      if (ComponentCast<Derived>(object) != nullptr) ++wrong;
      if (ComponentCast<Numbered<7>>(object) != dynamic_cast<Numbered<7>*>(object)) ++wrong;
      if (ComponentCast<Base>(object) != object) ++wrong;
    }
  }
}

TEST(ComponentCast, StaysRightOnceTheTableIsFull) {
  int wrong = 0;
  CastEachNumbered(std::make_integer_sequence<int, cast_memo::kSlots + 20>(), wrong);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace sky
