#pragma once
// Builds a GLES3 shader program from vertex and fragment source; shared by the 3D renderer and
// the interface batcher. Needs a current context. O(source length) on the driver.
//
// With a cache folder set, linked programs are kept between runs (glGetProgramBinary), one file
// per pair of sources, keyed by the driver (vendor, renderer, version) and a hash of the
// sources. A file that is damaged, from another driver or refused by this one is reported with
// a warning naming it, and the program is compiled from source and stored afresh.

#include <GLES3/gl3.h>

#include <filesystem>
#include <string>

namespace sky {

// The linked program, or 0 with `error` saying which stage failed and the driver's log.
GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

// Where BuildGlProgram keeps linked programs (created when missing); empty (the default) turns
// the cache off. Main thread, like every GL call.
void SetGlProgramCacheFolder(std::filesystem::path folder);

// How the programs built since the last reset came about.
struct GlProgramCacheStats {
  int loaded = 0;    // from a cache file
  int compiled = 0;  // from source
  int rejected = 0;  // cache files reported and replaced
};
GlProgramCacheStats GlProgramCacheCounts();
void ResetGlProgramCacheCounts();

}  // namespace sky
