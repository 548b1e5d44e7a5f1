/*
 * Ties the clip and controller file readers to their asset folders, and the Animator class to the
 * component name "Animator", through two registries.
 */
#include "engine/animation/AnimationAssets.h"

#include "engine/animation/AnimationFiles.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"

namespace sky {

void RegisterAnimationAssets() {
  AssetDatabase& db = AssetDatabase::Instance();
  db.AddLoader("animation/clips", ".json", LoadClipFile);
  db.AddLoader("animation/controllers", ".json", LoadControllerFile);
}

void RegisterAnimationComponents() {
  ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace sky
