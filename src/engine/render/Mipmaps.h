#pragma once
// Mip chains built on the CPU. Drivers generate mipmaps with a blit shader, and a software
// rasteriser compiles that shader on first use (tens of milliseconds at start-up); averaging
// blocks here costs a third of the base image's pixels once per upload.

#include "engine/render/Image.h"

namespace sky {

// The next smaller level, max(1, w / 2) x max(1, h / 2): each pixel is the rounded mean of the
// 2x2 block it covers, channels averaged straight (as GL does), a last odd row or column folded
// into its neighbour's block. Empty for an empty image.
Image HalveImage(const Image& image);
// Levels below the base image down to 1 x 1 (log2 of the longer side of them).
int MipLevelsBelow(int width, int height);

}  // namespace sky
