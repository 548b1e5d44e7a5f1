#include "engine/time/Random.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sky::Random {
namespace {

// xoshiro256** seeded through splitmix64.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State Seeded(uint64_t seed) {
  State st;
  for (uint64_t& word : st.s) word = SplitMix(seed);
  return st;
}

State& state() {
  static State st = Seeded(1);
  return st;
}

uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

uint64_t Next() {
  uint64_t* s = state().s;
  const uint64_t result = Rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

}  // namespace

void InitState(uint64_t seed) {
  state() = Seeded(seed);
}

State SaveState() {
  return state();
}

void RestoreState(const State& saved) {
  state() = saved;
}

int Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Range(float a, float b) {
  // a + (b - a) * t can round past b; lerp gives exactly a at 0 and b at 1, and the clamp keeps
  // the rounding of the values between inside the range.
  const float v = std::lerp(a, b, value());
  return a <= b ? std::clamp(v, a, b) : std::clamp(v, b, a);
}

glm::vec3 insideUnitSphere() {
  for (;;) {
    // One draw per statement: the order of a call's arguments is the compiler's choice.
    const float x = Range(-1.f, 1.f);
    const float y = Range(-1.f, 1.f);
    const float z = Range(-1.f, 1.f);
    const glm::vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 onUnitSphere() {
  for (;;) {
    glm::vec3 p = insideUnitSphere();
    float len = glm::length(p);
    if (len > 1e-4f) return p / len;
  }
}

}  // namespace sky::Random
