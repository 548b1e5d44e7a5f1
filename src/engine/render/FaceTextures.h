#pragma once
// Cartoon faces drawn into RGBA pixels at start-up: eyes, brows and a mouth on a transparent
// background, meant for a face decal in front of a head. No files involved.

#include <array>
#include <string_view>

#include "engine/render/Image.h"

namespace sky {

enum class FaceKind { Normal, Angry, Scared, Dead, Happy };

constexpr std::array<FaceKind, 5> kAllFaces = {FaceKind::Normal, FaceKind::Angry, FaceKind::Scared,
                                               FaceKind::Dead, FaceKind::Happy};

// Draws one face into a square image of `size` pixels (clamped to 16..1024). O(size^2).
Image DrawFace(FaceKind kind, int size = 128);
// The face drawn once per process and size, then kept (64 KB at 128 px). Thread-safe: start-up
// draws them on a worker ahead of the renderer, which would otherwise spend ~10 ms on them
// before its first frame.
const Image& CachedFace(FaceKind kind, int size = 128);
// "Normal", "Angry", ... as used in texture and material names ("Face/Angry").
std::string_view FaceKindName(FaceKind kind);
// A white disc fading to transparent at its rim: blob shadows and round particles. O(size^2).
Image DrawSoftDisc(int size = 64, float hardness = 0.35f);

}  // namespace sky
