#pragma once
// The finish arch of a Finish island: it stands only where the chain ends. Every island of a
// level's pool may be drawn last, so each carries an arch, and the ones that lead on put it away.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Platform;

class FinishArch : public sky::Component {
 public:
  sky::Ref<Platform> platform;  // the island it stands on

  static void Describe(sky::FieldSet<FinishArch>& f);

  // Hides the arch when its island has a next one. The level has chained its islands by then.
  void Start() override;
};

}  // namespace game
