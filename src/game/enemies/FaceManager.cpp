/*
 * Swaps the face material and toggles the eyes of a ragdoll enemy on request, keeping no state
 * about which face is shown.
 */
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

void FaceManager::ChangeFace(FaceType faceType) {
  if (!face) return;
  // There is no default case, so a value outside the three faces leaves the current material in
  // place.
  switch (faceType) {
    case FaceType::Angry:
      face->SetMaterial(angryFace);
      return;
    case FaceType::Scared:
      face->SetMaterial(scaredFace);
      return;
    case FaceType::Dead:
      face->SetMaterial(deadFace);
      return;
  }
}

// Each eye is checked separately, so a model with only one eye set still works.
void FaceManager::ChangeActiveOfEyes(bool value) {
  if (leftEye) leftEye->SetActive(value);
  if (rightEye) rightEye->SetActive(value);
}

}  // namespace game
