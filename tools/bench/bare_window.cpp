// The floor under the game's start-up: a bare SDL window with an OpenGL ES 3.0 context of the
// game's size and attributes that clears, draws and reads back its first frame, then exits.
// Timed as a whole process beside `skytether --frames 1` (README, "Performance").
// `bare_window FILLS FRAMES`: instead draws FRAMES frames of FILLS full-screen triangles each
// (depth tested, one shaded colour) without vsync and prints the frame rate: the floor a frame
// of the game with as many draws is measured against on a software renderer.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Full-screen fills, each a little nearer than the last so every one passes the depth test.
double DrawFills(SDL_Window* window, int fills, int frames) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, R"(#version 300 es
uniform float uDepth;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, uDepth, 1.0);
})"));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision highp float;
uniform float uDepth;
out vec4 oColor;
void main() { oColor = vec4(0.4, 0.6 + 0.2 * uDepth, 0.9, 1.0); })"));
  glLinkProgram(program);
  glUseProgram(program);
  const GLint depth = glGetUniformLocation(program, "uDepth");
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  SDL_GL_SetSwapInterval(0);
  const Uint64 start = SDL_GetPerformanceCounter();
  for (int f = 0; f < frames; ++f) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < fills; ++i) {
      glUniform1f(depth, 0.9f - 1.8f * float(i) / float(fills));
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    SDL_GL_SwapWindow(window);
  }
  glFinish();
  const double seconds =
      double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
  return frames / (seconds > 0 ? seconds : 1);
}

}  // namespace

int main(int argc, char** argv) {
  const int fills = argc > 2 ? std::atoi(argv[1]) : 0;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: no video (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
  const int width = 540, height = 960;  // the game's window
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bare_window: no OpenGL ES 3.0 context (%s)\n", SDL_GetError());
    return 1;
  }
  glViewport(0, 0, width, height);
  glClearColor(0.4f, 0.6f, 0.9f, 1.0f);
  if (fills > 0 && frames > 0) {
    std::printf("{\"fills\":%d,\"frames\":%d,\"fps\":%.1f}\n", fills, frames,
                DrawFills(window, fills, frames));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::printf("{\"firstPixel\":[%d,%d,%d]}\n", pixels[0], pixels[1], pixels[2]);
  std::fflush(stdout);  // the start-up bench times the line's arrival, not the exit
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
