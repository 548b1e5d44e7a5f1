#pragma once
// Builds a GLES3 shader program from vertex and fragment source; shared by the 3D renderer and
// the interface batcher. Needs a current context. O(source length) on the driver.

#include <GLES3/gl3.h>

#include <string>

namespace sky {

// The linked program, or 0 with `error` saying which stage failed and the driver's log.
GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string* error);

}  // namespace sky
