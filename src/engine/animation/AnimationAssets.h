#pragma once
// Makes animation known to prefabs and the asset database. Call both once at start-up, before
// AssetDatabase::LoadAll; both are idempotent.
//
// RegisterAnimationAssets: loaders for assets/animation/clips/**.json (AnimationClip) and
// assets/animation/controllers/**.json (AnimatorController), each named after its file; clips load
// first, so controllers can check the clips they name.
// RegisterAnimationComponents: the "Animator" component type.

namespace sky {

void RegisterAnimationAssets();
void RegisterAnimationComponents();

}  // namespace sky
