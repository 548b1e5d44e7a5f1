// Material sharing by name, instances, stale handles and material files.

#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace sky {
namespace {

// Checks the material library through its public calls: the handles it gives out, the values
// Resolve returns for them and the messages in the log. One test edits materials in memory; the
// other writes a small JSON file, loads it and reads the results back by name. Each LogCapture is
// made just before the calls whose messages are counted.
TEST(MaterialLibraryTest, RedefiningKeepsHandlesInstancesAreCopiesStaleHandlesFallBack) {
  MaterialLibrary lib;
  Material m;
  m.name = "Frame";
  m.color = {1, 0, 0, 1};
  const MaterialId frame = lib.Define(m);
  m.color = {0, 1, 0, 1};
  EXPECT_EQ(lib.Define(m), frame) << "an environment retint keeps every user's handle";
  EXPECT_EQ(lib.Resolve(frame).color, glm::vec4(0, 1, 0, 1));

  const MaterialId copy = lib.Instance(frame);
  lib.Get(copy)->color = {0, 0, 1, 1};
  EXPECT_EQ(lib.Resolve(frame).color, glm::vec4(0, 1, 0, 1));
  lib.Destroy(frame);
  EXPECT_TRUE(lib.Get(frame)) << "named materials live as long as the library";
  lib.Destroy(copy);
  EXPECT_FALSE(lib.Get(copy));
  EXPECT_EQ(&lib.Resolve(copy), &lib.Resolve(lib.Default())) << "stale handle draws default";

  LogCapture log;
  EXPECT_EQ(lib.FindOrDefault("Nope"), lib.Default());
  EXPECT_EQ(lib.FindOrDefault("Nope"), lib.Default());
  EXPECT_EQ(log.Count(LogLevel::Warning, "Nope"), 1) << "warned once";
}

TEST(MaterialLibraryTest, FilesDefineMaterialsAndBadFieldsKeepDefaultsWithTheirNames) {
  const char* tmp = std::getenv("SKY_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "materials_test.json").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadJson opens it. Two materials are well formed; Broken mixes three bad fields with a good
  // texture.
  std::ofstream(path) << R"({
    "Rope0": {"color": "#ffe019", "lit": false},
    "Glass": {"color": [0.5, 0.8, 1.0, 0.4], "transparent": true, "emissive": [0.1, 0.1, 0.1]},
    "Broken": {"color": [1, "x", 0], "lit": "yes", "shine": 3, "texture": "Face/Angry"}
  })";
  MaterialLibrary lib;
  // Other names get a default TextureId, so the {0, 7} below can only come from this lookup.
  lib.SetTextureLookup([](std::string_view name) {
    return name == "Face/Angry" ? TextureId{0, 7} : TextureId{};
  });
  LogCapture log;
  EXPECT_EQ(lib.LoadJson(path), 3);
  const Material& rope = lib.Resolve(lib.Find("Rope0"));
  EXPECT_NEAR(rope.color.g, 0xe0 / 255.0f, 1e-4f);
  EXPECT_FALSE(rope.lit);
  EXPECT_TRUE(lib.Resolve(lib.Find("Glass")).transparent);
  const Material& broken = lib.Resolve(lib.Find("Broken"));
  EXPECT_EQ(broken.color, glm::vec4(1.0f)) << "bad colour keeps the default";
  EXPECT_TRUE(broken.lit);
  EXPECT_EQ(broken.texture, (TextureId{0, 7}));
  EXPECT_EQ(log.Count(LogLevel::Error, path), 3) << log.Text();
  // The quotes are part of the search, so the message has to give the field name in quotes.
  for (const char* field : {"\"color\"", "\"lit\"", "\"shine\""})
    EXPECT_EQ(log.Count(LogLevel::Error, field), 1) << field << "\n" << log.Text();

  EXPECT_EQ(lib.LoadJson((dir / "none.json").string()), 0);
}

}  // namespace
}  // namespace sky
