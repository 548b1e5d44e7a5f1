#pragma once
// Makes the renderer's component types and assets known to prefabs: Camera, MeshRenderer,
// LineRenderer, ParticleBurst and TubeRenderer by name; the built-in materials ("Default",
// "Unlit", "Line", "Face/Angry", ...); and loaders for assets/materials/*.json (files of named
// materials) and assets/meshes/*.json (one mesh per file, named after the file). Call once at
// start-up, before AssetDatabase::LoadAll. Idempotent.

namespace sky {

void RegisterRenderComponents();

}  // namespace sky
