/*
 * Answers with the stored sample if it is "A" or "B"; otherwise one bit of device entropy picks
 * the letter, which is saved.
 */
#include "game/publisher/ABTesting.h"

#include <random>

#include "engine/storage/Preferences.h"
#include "game/core/SaveKeys.h"
#include "game/publisher/BVDataManager.h"

namespace game {

std::string ABTesting::Sample() {
  std::string sample = save::Get(save::kAbSample);
  if (sample == "A" || sample == "B") return sample;
  std::random_device entropy;
  sample = (entropy() & 1u) ? "B" : "A";
  save::Set(save::kAbSample, sample);
  return sample;
}

}  // namespace game
