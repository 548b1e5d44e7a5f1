// Linked programs kept between runs: a warm cache is used, and a cache file that is damaged,
// from another driver or otherwise unusable is reported, ignored and replaced, never fatal.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "GlTestContext.h"
#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// A full-screen triangle in the uniform's colour: enough to tell a working program.
constexpr const char* kVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class GlProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKY_REQUIRE_GL();
    const char* root = std::getenv("SKY_TEST_TMP");
    folder_ = fs::path(root ? root : fs::temp_directory_path().string()) / "program-cache" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    SetGlProgramCacheFolder(folder_);
    ResetGlProgramCacheCounts();
  }
  void TearDown() override { SetGlProgramCacheFolder({}); }

  // Builds the test program, draws with it and returns the centre pixel's red.
  int BuildAndDraw(float red) {
    std::string error;
    const GLuint program = BuildGlProgram(kVertex, kFragment, &error);
    EXPECT_NE(program, 0u) << error;
    if (!program) return -1;
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, test::kGlWidth, test::kGlHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniform4f(glGetUniformLocation(program, "uColor"), red, 0.0f, 0.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    unsigned char pixel[4] = {};
    glReadPixels(test::kGlWidth / 2, test::kGlHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    return pixel[0];
  }

  fs::path CacheFile() const {
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().extension() == ".bin") return entry.path();
    return {};
  }

  fs::path folder_;
};

TEST_F(GlProgramCacheTest, ColdBuildStoresAndWarmBuildLoads) {
  EXPECT_EQ(BuildAndDraw(1.0f), 255);
  EXPECT_EQ(GlProgramCacheCounts().compiled, 1);
  const fs::path file = CacheFile();
  ASSERT_FALSE(file.empty()) << "no cache file in " << folder_;
  if (fs::file_size(file) < 64) GTEST_SKIP() << "the driver keeps no program binaries";

  LogCapture log;
  EXPECT_EQ(BuildAndDraw(0.5f), 128);  // the loaded program still takes its uniforms
  EXPECT_EQ(GlProgramCacheCounts().loaded, 1);
  EXPECT_EQ(GlProgramCacheCounts().compiled, 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
}

TEST_F(GlProgramCacheTest, UnusableFileIsReportedIgnoredAndReplaced) {
  ASSERT_EQ(BuildAndDraw(1.0f), 255);
  const fs::path file = CacheFile();
  ASSERT_FALSE(file.empty());
  const std::string good = ReadAll(file);
  if (good.size() < 64) GTEST_SKIP() << "the driver keeps no program binaries";
  // Layout: magic (8), key length (4), key, ...; the key's first line is the vendor.
  const size_t keyAt = 12;
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
    const char* reason;
  } cases[] = {
      {"empty", [](std::string) { return std::string(); }, "not a program cache file"},
      {"text", [](std::string) { return std::string("hello"); }, "not a program cache file"},
      {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }, "cut short"},
      {"trailing bytes", [](std::string b) { return b + "xx"; }, "cut short"},
      {"flipped program byte",
       [](std::string b) {
         b[b.size() - 5] ^= 0x5a;
         return b;
       },
       "damaged"},
      {"other driver",
       [keyAt](std::string b) {
         b[keyAt] = b[keyAt] == 'Q' ? 'R' : 'Q';
         return b;
       },
       "another driver"},
      {"huge length field",
       [](std::string b) {
         for (int i = 8; i < 12; ++i) b[i] = '\xff';
         return b;
       },
       "cut short"},
  };
  // A write cut off by a kill left its temporary file; rewriting the program clears it.
  const fs::path stale = file.string() + ".tmp-999999999";
  WriteAll(stale, "half a program");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(file, c.damage(good));
    ResetGlProgramCacheCounts();
    {
      LogCapture log;
      EXPECT_EQ(BuildAndDraw(1.0f), 255);  // built from source: the game starts
      EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1) << log.Text();
      EXPECT_EQ(log.Count(LogLevel::Warning, c.reason), 1) << log.Text();
      EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Text();
    }
    EXPECT_EQ(GlProgramCacheCounts().rejected, 1);
    EXPECT_EQ(GlProgramCacheCounts().compiled, 1);
    EXPECT_FALSE(fs::exists(stale));
    // The file was replaced: the next start loads it without a word.
    LogCapture quiet;
    EXPECT_EQ(BuildAndDraw(1.0f), 255);
    EXPECT_EQ(GlProgramCacheCounts().loaded, 1);
    EXPECT_EQ(quiet.Count(LogLevel::Warning), 0) << quiet.Text();
  }
}

TEST_F(GlProgramCacheTest, NoFolderNoFiles) {
  SetGlProgramCacheFolder({});
  EXPECT_EQ(BuildAndDraw(1.0f), 255);
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_EQ(GlProgramCacheCounts().compiled, 1);
}

}  // namespace
}  // namespace sky
