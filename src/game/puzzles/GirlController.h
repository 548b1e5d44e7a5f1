#pragma once
// The girl of a cat platform: cries for help until her cat reaches her, then cheers and pays 10
// coins to the level, with a floating "+10".

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class Animator;
class MeshRenderer;
}  // namespace sky

namespace game {

class GirlController : public sky::Component {
 public:
  sky::Ref<sky::GameObject> helpUI;
  sky::Ref<sky::GameObject> emojiCry;
  sky::Ref<sky::GameObject> emojiHappy;
  sky::AssetRef<sky::Prefab> plusText;  // its first child holds the text label
  sky::Ref<sky::GameObject> coinParticle;
  sky::Ref<sky::Animator> animator;  // "state" 1: happy
  std::string happyFace;             // material name
  sky::Ref<sky::MeshRenderer> face;

  static void Describe(sky::FieldSet<GirlController>& f);

  // Help sign and crying emoji on, happy emoji off.
  void Cry();
  // Cheers and pays (once per arrival of the cat).
  void Happy();
  sky::Sequence GiveCoinSequence();
  sky::Sequence ShowCoinTextSequence();

  void Start() override;
};

}  // namespace game
