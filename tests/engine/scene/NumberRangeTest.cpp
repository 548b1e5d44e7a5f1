// A number too large for a double is an error in the file, like any other: the loader names the
// file and goes on, whether the prefab is built at start-up or first needed by a level.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

TEST(NumberRange, AHugeNumberIsAProblemOfItsFileNotACrash) {
  testing::SceneHarness h;
  AssetDatabase& db = AssetDatabase::Instance();
  const fs::path root = fs::temp_directory_path() / ("number-range-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "prefabs");
  fs::copy_file(fs::path(SKY_TEST_FIXTURES) / "huge-number-prefab.json",
                root / "prefabs" / "Player.json");
  LogCapture log;
  db.ClearProblems();
  ASSERT_TRUE(db.LoadAll(root.string()));
  // Loaded on first use, as a level's prefab is.
  const Prefab* player = db.FindPrefab("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->root(), nullptr);
  ASSERT_EQ(db.problems().size(), 1u) << log.Text();
  EXPECT_EQ(db.problems()[0].file, (root / "prefabs" / "Player.json").string());
  EXPECT_NE(db.problems()[0].message.find("number overflow"), std::string::npos)
      << db.problems()[0].message;

  db.ClearProblems();
  std::unique_ptr<Prefab> text = db.BuildFromText("Numbers", "[1e400]", "numbers.json");
  ASSERT_EQ(db.problems().size(), 1u) << log.Text();
  EXPECT_EQ(db.problems()[0].file, "numbers.json");
  db.ClearProblems();
  fs::remove_all(root);
}

}  // namespace
}  // namespace sky
