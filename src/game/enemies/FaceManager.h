#pragma once
// Face and cartoon eyes of a ragdoll enemy.

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/enemies/FaceType.h"

namespace sky {
class MeshRenderer;
}

namespace game {

class FaceManager : public sky::Component {
 public:
  std::string angryFace = "Face/Angry";  // material names; the render module makes these three
  std::string scaredFace = "Face/Scared";
  std::string deadFace = "Face/Dead";
  sky::Ref<sky::MeshRenderer> face;
  sky::Ref<sky::GameObject> leftEye;
  sky::Ref<sky::GameObject> rightEye;
  sky::Ref<sky::GameObject> scaredEmoji;

  static void Describe(sky::FieldSet<FaceManager>& f);

  // Face material for `faceType`.
  void ChangeFace(FaceType faceType);
  // Shows or hides both eyes.
  void ChangeActiveOfEyes(bool value);
};

}  // namespace game
