#pragma once
// The player's A/B-testing sample: drawn once per install ("A" or "B"), then kept in the
// publisher data store so that every later start answers the same.

#include <string>

namespace game {

class ABTesting {
 public:
  // The stored sample, drawn and stored on first use. Draws from the device's entropy, never
  // from the game's seeded random source, so replays of the game are not shifted by it.
  static std::string Sample();
};

}  // namespace game
