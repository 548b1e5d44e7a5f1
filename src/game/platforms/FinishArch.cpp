/*
 * Switches the arch's object off at start if its island has a next one; without a platform it
 * stays.
 */
#include "game/platforms/FinishArch.h"

#include "game/platforms/Platform.h"

namespace game {

void FinishArch::Describe(sky::FieldSet<FinishArch>& f) {
  f.Field("platform", &FinishArch::platform);
}

void FinishArch::Start() {
  const Platform* island = platform.get();
  if (island && island->nextPlatform) gameObject().SetActive(false);
}

}  // namespace game
