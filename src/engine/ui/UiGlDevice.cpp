// GLES 3.0 interface device: one shader, one streamed vertex buffer, straight-alpha blending.

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/ui/UiDevice.h"

namespace sky {

namespace {

// Positions arrive in pixels from the top-left corner, while clip space runs from -1 to 1 with y
// upwards, hence the negated y. In an 800 by 600 viewport the pixel (200, 150) scales to (-0.5,
// -0.5) and ends at (-0.5, 0.5), in the upper left. The three attribute locations must match the
// indices set up in Init.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  vec2 ndc = aPosition / uViewport * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Multiplying by the vertex colour lets one shader serve both kinds of texture: a coverage texture
// samples as white, so the vertex colour tints it and the coverage scales its alpha.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

class GlUiDevice final : public UiDevice {
 public:
  // Needs a current GL context and a non-null `error`, which is read and prefixed when the program
  // cannot be built.
  bool Init(std::string* error) {
    program_ = BuildGlProgram(kVertex, kFragment, error);
    if (!program_) {
      *error = "interface " + *error;
      return false;
    }
    viewportLoc_ = glGetUniformLocation(program_, "uViewport");
    textureLoc_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the attribute layout together with the buffer bound at each pointer
    // call, so Render only has to bind it again. A field added to UiVertex needs an attribute here
    // and an input in the shader; stride and offsets follow the struct by themselves.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
  }

  // Must run while the GL context is still current. The zero tests cover a device whose Init
  // stopped before creating these objects.
  ~GlUiDevice() override {
    for (GLuint t : textures_) glDeleteTextures(1, &t);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
  }

  bool HasDevice() const override { return true; }

  uint32_t CreateTexture(const Image& image) override {
    GLuint t = 0;
    glGenTextures(1, &t);
    textures_.push_back(t);
    Upload(t, image);
    // The handle is the size after the push, so the first texture gets 1 and 0 stays free to mean
    // no texture. Entries are not removed before the destructor, which keeps handles stable.
    return static_cast<uint32_t>(textures_.size());
  }

  void UpdateTexture(uint32_t texture, const Image& image) override {
    if (texture == 0 || texture > textures_.size()) return;
    Upload(textures_[texture - 1], image);
  }

  uint32_t CreateCoverageTexture(int width, int height, const uint8_t* coverage) override {
    GLuint t = 0;
    glGenTextures(1, &t);
    textures_.push_back(t);
    UploadCoverage(t, width, height, coverage);
    return static_cast<uint32_t>(textures_.size());
  }

  void UpdateCoverageTexture(uint32_t texture, int width, int height,
                             const uint8_t* coverage) override {
    if (texture == 0 || texture > textures_.size()) return;
    // The handle should come from CreateCoverageTexture: the channel swizzle belongs to the
    // texture object and is not reset by Upload.
    UploadCoverage(textures_[texture - 1], width, height, coverage);
  }

  // Draws are painted in the order given, later ones over earlier ones, since there is no depth
  // test to sort them.
  void Render(std::span<const UiVertex> vertices, std::span<const UiDeviceDraw> draws,
              glm::ivec2 viewport) override {
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that the target's alpha builds up as coverage: 0.5
    // drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give only 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(viewportLoc_, float(viewport.x), float(viewport.y));
    glUniform1i(textureLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array state, so the upload below needs it
    // bound explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    for (const UiDeviceDraw& d : draws) {
      if (d.texture == 0 || d.texture > textures_.size()) continue;
      glBindTexture(GL_TEXTURE_2D, textures_[d.texture - 1]);
      glDrawArrays(GL_TRIANGLES, GLint(d.first), GLsizei(d.count));
    }
    glBindVertexArray(0);
    // The depth mask also governs depth clears, so leaving it off would keep the next frame's
    // clear from working.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }

 private:
  static void Upload(GLuint t, const Image& image) {
    glBindTexture(GL_TEXTURE_2D, t);
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
  }

  // One channel, read by the shader as white with that alpha (GLES 3 swizzles the channels).
  static void UploadCoverage(GLuint t, int width, int height, const uint8_t* coverage) {
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed single bytes. With the default alignment of 4, a row 5 texels wide
    // would be read as 8 bytes and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL 2 has no texture swizzle (the parameters are INVALID_ENUM there, and the bare red
    // channel drew the text red): the browser gets the same white texels with coverage as alpha.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) rgba[i * 4 + 3] = coverage[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
#else
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
#endif
  }

  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  // GL silently ignores a uniform set at location -1.
  GLint viewportLoc_ = -1, textureLoc_ = -1;
  std::vector<GLuint> textures_;  // handle i names textures_[i - 1]
};

}  // namespace

std::unique_ptr<UiDevice> CreateUiGlDevice(std::string* error) {
  auto device = std::make_unique<GlUiDevice>();
  if (!device->Init(error)) return nullptr;
  return device;
}

}  // namespace sky
