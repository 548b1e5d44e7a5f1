#include "game/enemies/FaceManager.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void FaceManager::Describe(sky::FieldSet<FaceManager>& f) {
  f.Field("angryFace", &FaceManager::angryFace)
      .Field("scaredFace", &FaceManager::scaredFace)
      .Field("deadFace", &FaceManager::deadFace)
      .Field("face", &FaceManager::face)
      .Field("leftEye", &FaceManager::leftEye)
      .Field("rightEye", &FaceManager::rightEye)
      .Field("scaredEmoji", &FaceManager::scaredEmoji);
}

void FaceManager::ChangeFace(FaceType faceType) {}

void FaceManager::ChangeActiveOfEyes(bool value) {}

}  // namespace game
