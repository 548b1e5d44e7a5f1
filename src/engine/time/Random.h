#pragma once
// The game's one seeded random source. The same seed repeats a run exactly (given the same
// inputs), on any platform: the generator and the mappings are the project's own.

#include <cstdint>

#include <glm/vec3.hpp>

namespace sky::Random {

void InitState(uint64_t seed);

// The generator's whole state: saved and restored to replay a stretch of draws exactly.
struct State {
  uint64_t s[4];
};
State SaveState();
void RestoreState(const State& state);

// An integer drawn uniformly from [a, b); returns a when b <= a.
int Range(int a, int b);
// A float drawn uniformly from [a, b] (both ends included).
float Range(float a, float b);
float value();  // [0, 1]
glm::vec3 insideUnitSphere();
glm::vec3 onUnitSphere();

}  // namespace sky::Random
