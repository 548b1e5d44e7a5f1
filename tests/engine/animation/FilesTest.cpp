/*
 * Checks how clip and controller files are read, from single JSON texts up to whole asset folders.
 * The first tests pass text straight to the readers and look at the problems they list and at what
 * is still built from a faulty text. The folder tests register the animation loaders, let the
 * shared AssetDatabase load a directory, and then look assets up by name. Because that database
 * and its problem list outlive a test, they clear the list before loading and again at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "AnimationTestKit.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using testing::AddClip;
using testing::SceneHarness;

// Puts one problem on each line, so that a failed count shows what was reported.
std::string Joined(const std::vector<AssetProblem>& problems) {
  std::string all;
  for (const AssetProblem& p : problems) all += p.ToString() + "\n";
  return all;
}

TEST(AnimationFiles, BadClipsAndControllersAreReportedWithFileAndPlace) {
  AddClip("FilesKnownClip", R"({"length": 1})");
  // `controller` picks the reader that gets the text, and `expected` need only be a part of the
  // reported message.
  struct Row {
    bool controller;
    const char* json;
    const char* expected;  // in the message, the place or the field
  };
  // Each text holds a single fault, because the loop accepts exactly one problem per row. The
  // parameter 'n' has no type, yet only its condition's value is reported: a parameter without a
  // type is read as an integer.
  const Row rows[] = {
      {false, "not json", "is not valid JSON"},
      {false, "[1e400]", "number overflow"},
      {true, R"({"states": [{"name": "A", "speed": 1e400}]})", "number overflow"},
      {false, R"({"lenght": 1})", "field 'lenght': unknown key"},
      {false, R"({"tracks": [{"path": "A", "position": [[0, [1, 2]]]}]})",
       "object 'tracks[0]': field 'position[0]': expected [x, y, z]"},
      {false, R"({"tracks": [{"path": "A", "rotation": [[-1, [0, 0, 0]]]}]})", "time is negative"},
      {false, R"({"tracks": [{"path": "A"}, {"path": "A"}]})", "path 'A' appears twice"},
      {false, R"({"floats": [{"path": "", "property": "alpha", "keys": [[0, 1]]}]})",
       "\"Type.property\""},
      {false, R"({"events": [{"time": -1, "name": "X"}]})", "needs a time of 0 or more"},
      {false, R"({"events": [{"time": 1}]})", "needs the name of the handler"},
      {true, R"({"states": []})", "at least one state"},
      {true, R"({"states": [{"name": "A", "clip": "NoSuchClip"}]})",
       "missing reference: no clip named 'NoSuchClip'"},
      {true, R"({"states": [{"name": "A"}, {"name": "A"}]})", "the name 'A' is taken"},
      {true, R"({"states": [{"name": "A", "speed": -1}]})", "clips only play forwards"},
      {true, R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "A"}]})",
       "unknown type 'float'"},
      {true, R"({"states": [{"name": "A"}], "defaultState": "B"})", "no state named 'B'"},
      {true, R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z",
                 "exitTime": 1}]})",
       "field 'to': no state named 'Z'"},
      {true, R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                 "conditions": [{"parameter": "q"}]}]})",
       "no parameter named 'q'"},
      {true, R"({"parameters": [{"name": "n"}], "states": [{"name": "A"}],
                 "transitions": [{"from": "A", "to": "A",
                 "conditions": [{"parameter": "n", "value": true}]}]})",
       "needs a whole-number value"},
      {true, R"({"parameters": [{"name": "b", "type": "bool"}], "states": [{"name": "A"}],
                 "transitions": [{"from": "A", "to": "A",
                 "conditions": [{"parameter": "b", "mode": "greater"}]}]})",
       "modes are if and ifNot"},
      {true, R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "neither conditions nor an exit time"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    std::vector<AssetProblem> problems;
    if (row.controller) {
      auto c = ControllerFromText("Bad", row.json, "bad.json", problems);
      // Holds even for the row whose list of states is empty, so the reader has to supply a state
      // itself.
      EXPECT_FALSE(c->states.empty());  // always something an animator can play
    } else {
      ClipFromText("Bad", row.json, "bad.json", problems);
    }
    // An assertion that stops the test, as the lines below index the first problem.
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems[0].file, "bad.json");
    EXPECT_NE(problems[0].ToString().find(row.expected), std::string::npos)
        << problems[0].ToString();
  }
}

// The key at 0.5 has a string for its position and is dropped with one problem. The keys at 0 and
// 1 survive, so the track has two keys and the clip still gets its length, 1, from the last of
// them.
TEST(AnimationFiles, ABadKeyCostsOnlyThatKey) {
  std::vector<AssetProblem> problems;
  auto clip = ClipFromText("Partial", R"({"tracks": [{"path": "A",
      "position": [[0, [0, 0, 0]], [0.5, "up"], [1, [0, 1, 0]]]}]})",
                           "partial.json", problems);
  EXPECT_EQ(problems.size(), 1u);
  ASSERT_EQ(clip->transforms.size(), 1u);
  EXPECT_EQ(clip->transforms[0].position.size(), 2u);
  EXPECT_FLOAT_EQ(clip->length, 1.0f);
}

// Loads a folder laid out like assets/ with the animation loaders.
class AnimationFolder : public ::testing::Test {
 protected:
  // The loaders have to be registered before a test calls LoadAll. The folder is emptied first, so
  // files left by an earlier test or run are not loaded and cannot change the problem counts.
  void SetUp() override {
    RegisterAnimationAssets();
    RegisterAnimationComponents();
    const char* tmp = std::getenv("SKY_TEST_TMP");
    root = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "animation-files";
    fs::remove_all(root);
  }
  void Write(const std::string& relative, const std::string& text) {
    // An output stream does not create directories, so they are made first.
    fs::create_directories((root / relative).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    std::ofstream(root / relative) << text;
  }
  fs::path root;
};

TEST_F(AnimationFolder, LoadersNameAssetsAfterTheirFilesAndReportTheFilePath) {
  // The clip lies in a subfolder, but the controller refers to it by its bare file name without
  // the extension.
  Write("animation/clips/deep/FolderWave.json", R"({"length": 2, "loop": true})");
  Write("animation/clips/FolderBroken.json", R"({"loop": "yes"})");
  Write("animation/controllers/FolderWaver.json",
        R"({"states": [{"name": "Wave", "clip": "FolderWave"}]})");
  AssetDatabase& db = AssetDatabase::Instance();
  // Problems left by earlier tests would upset the exact counts below.
  db.ClearProblems();
  // Succeeds although FolderBroken.json has a bad field: a problem inside a file does not make the
  // load as a whole fail.
  ASSERT_TRUE(db.LoadAll(root.string()));

  const AnimatorController* c = Assets<AnimatorController>::Find("FolderWaver");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->states[0].loop);  // taken from the clip, which loads first
  // The clip exists in spite of its bad 'loop' value; only the problem list shows that something
  // was wrong.
  ASSERT_NE(Assets<AnimationClip>::Find("FolderBroken"), nullptr);
  ASSERT_EQ(db.problems().size(), 1u);
  EXPECT_NE(db.problems()[0].file.find("FolderBroken.json"), std::string::npos);
  EXPECT_EQ(db.problems()[0].field, "loop");

  // Prefabs name controllers; an unknown name is an error of the prefab.
  auto good = db.BuildFromText("Waver", R"({"components": [
      {"type": "Animator", "controller": "FolderWaver", "speed": 2}]})");
  // Still just the problem from FolderBroken.json, so the good prefab added none.
  EXPECT_TRUE(db.problems().size() == 1u) << Joined(db.problems());
  SceneHarness h;
  GameObject* waver = h.scene().Instantiate(*good);
  Animator* animator = waver->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->speed, 2.0f);
  // The state is known straight after Instantiate, with no frame stepped.
  EXPECT_EQ(animator->currentStateName(), "Wave");
  auto bad = db.BuildFromText("Nobody", R"({"components": [
      {"type": "Animator", "controller": "NoSuchController"}]})",
                              "nobody.json");
  // The earlier 'loop' problem plus the one from this prefab.
  ASSERT_EQ(db.problems().size(), 2u);
  EXPECT_NE(db.problems()[1].ToString().find("no asset named 'NoSuchController'"),
            std::string::npos);
  db.ClearProblems();
}

TEST_F(AnimationFolder, TheGamesAnimationAssetsLoadCleanly) {
  AssetDatabase& db = AssetDatabase::Instance();
  db.ClearProblems();
  ASSERT_TRUE(db.LoadAll(SKY_ASSETS_DIR));
  for (const AssetProblem& p : db.problems()) {
    // Only files in an animation folder count here; problems reported for other assets do not fail
    // this test.
    EXPECT_EQ(p.file.find("/animation/"), std::string::npos) << p.ToString();
  }
  db.ClearProblems();

  // The whole track path is looked up in this set, so a humanoid clip has to name a bone directly:
  // a misspelt name or a nested path such as "Hips/Spine" fails.
  const std::set<std::string> bones = {"Hips",       "Spine",      "Chest",      "Head",
                                       "UpperArm.L", "UpperArm.R", "LowerArm.L", "LowerArm.R",
                                       "UpperLeg.L", "UpperLeg.R", "LowerLeg.L", "LowerLeg.R"};
  for (const char* name :
       {"HumanoidIdle", "HumanoidRun", "HumanoidPunch", "HumanoidHang", "HumanoidCheer",
        "HumanoidGetUpBack", "HumanoidGetUpFront", "HumanoidShoot"}) {
    SCOPED_TRACE(name);
    const AnimationClip* clip = Assets<AnimationClip>::Find(name);
    // Stops the test if a clip is missing, which also lets the event checks at the end use the
    // result of Find without testing it again.
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length, 0.0f);
    for (const TransformTrack& track : clip->transforms) EXPECT_TRUE(bones.count(track.path));
  }
  // These clips need only exist; their tracks are not held to the humanoid bone names.
  for (const char* name : {"FadeOut", "CoinPickUp", "CollectableScale"}) {
    EXPECT_NE(Assets<AnimationClip>::Find(name), nullptr) << name;
  }
  const AnimatorController* humanoid = Assets<AnimatorController>::Find("Humanoid");
  ASSERT_NE(humanoid, nullptr);
  // The result is an index, so 0 is a valid find and only a negative value means the parameter is
  // missing.
  EXPECT_GE(humanoid->FindParameter("Action"), 0);
  EXPECT_GE(humanoid->FindParameter("Punch"), 0);
  // A clip without events makes at() throw, which fails the test, where plain indexing would be
  // undefined.
  EXPECT_EQ(Assets<AnimationClip>::Find("HumanoidShoot")->events.at(0).name, "Shoot");
  EXPECT_EQ(Assets<AnimationClip>::Find("HumanoidGetUpBack")->events.at(0).name, "StandUp");
}

}  // namespace
}  // namespace sky
