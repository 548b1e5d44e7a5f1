#pragma once
// Armour pieces of an Armored ragdoll enemy: they come off in flight, and only once all are gone
// do hits lower its health.

#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class RagdollController;

class Armors : public sky::Component {
 public:
  std::vector<sky::Ref<sky::GameObject>> armors;
  std::vector<sky::AssetRef<sky::Prefab>> spawnPieces;  // loose pieces, matched by object name
  bool armored = true;
  sky::Ref<RagdollController> ragdollController;
  sky::Ref<sky::Transform> spine;

  static void Describe(sky::FieldSet<Armors>& f);

  bool Armored() const { return armored; }
  void SetArmored(bool value) { armored = value; }

  // Knocks up to 7 shown pieces off (14 for a head shot); none left clears armored.
  void TakeOffArmors(bool headShot);

  // Controller and its spine.
  void Start() override;

 private:
  // The loose template named like a worn piece, at the spine, gone after 2 s.
  void SpawnLoosePiece(const std::string& name);

  std::vector<sky::GameObject*> worn_;  // TakeOffArmors' list, sized in Start
};

}  // namespace game
