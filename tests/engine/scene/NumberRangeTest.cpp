// A number too large for a double is an error in the file, like any other: the loader names the
// file and goes on, whether the prefab is built at start-up or first needed by a level.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Fields.h"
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

// Numbers a field cannot hold are errors that leave the field alone, never a wrapped or undefined
// value (a float far outside a whole number's range used to be converted regardless).
TEST(NumberRange, FieldsRefuseNumbersTheirTypeCannotHold) {
  struct Row {
    const char* json;
    bool wholeOk;  // read into an int
    bool realOk;   // read into a float
  };
  const Row rows[] = {
      {"12", true, true},
      {"-2147483648", true, true},
      {"2147483648", false, true},
      {"-2147483649", false, true},
      {"1e+71", false, false},
      {"3.0", true, true},
      {"18446744073709551615", false, true},
      {"-1e300", false, false},
      {"1e39", false, false},
      {"0.5", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    const nlohmann::json v = nlohmann::json::parse(row.json);
    std::vector<AssetProblem> problems;
    FieldContext ctx;
    ctx.problems = &problems;
    int whole = 7;
    FieldCodec<int>::Read(v, whole, ctx);
    EXPECT_EQ(problems.empty(), row.wholeOk);
    if (!row.wholeOk) {
      EXPECT_EQ(whole, 7);
    }
    problems.clear();
    float real = 7.0f;
    FieldCodec<float>::Read(v, real, ctx);
    EXPECT_EQ(problems.empty(), row.realOk);
    if (!row.realOk) {
      EXPECT_EQ(real, 7.0f);
    }
  }
}

}  // namespace
}  // namespace sky
