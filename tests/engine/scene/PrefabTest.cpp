/*
 * Tests how prefab and scene JSON become templates in the asset database, and how scenes copy
 * those templates into live objects. Small component types declare their fields for the loader,
 * and the fixture feeds them JSON either as text or as files in a directory of its own. Problems
 * gather in one database shared by the whole process, and Awake calls in one shared log, so both
 * are cleared before each test. On-disk tests write their files first, then call LoadAll, then
 * look up a prefab or load a scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// The list lives as long as the process, so entries from one test would still be there in the next
// if SetUp did not clear it.
std::vector<std::string>& AwakeLog() {
  static std::vector<std::string> log;
  return log;
}

// Carries one field of each kind the loader tests need: a number, text, references to a component,
// an object and its own type, a prefab reference and a list.
class Part : public Component {
 public:
  float speed = 1.0f;
  std::string label;
  Ref<Transform> pivot;
  Ref<GameObject> target;
  Ref<Part> buddy;
  AssetRef<Prefab> spawn;
  std::vector<Ref<GameObject>> list;

  // The names given here are the JSON keys, and they reappear in problem reports as "Part.speed".
  // Renaming one breaks both the JSON and the expected field names in the tests.
  static void Describe(FieldSet<Part>& f) {
    f.Field("speed", &Part::speed)
        .Field("label", &Part::label)
        .Field("pivot", &Part::pivot)
        .Field("target", &Part::target)
        .Field("buddy", &Part::buddy)
        .Field("spawn", &Part::spawn)
        .Field("list", &Part::list);
  }
  // Logs the object's name and not the component's type, so the expected lists below read as
  // object names in waking order.
  void Awake() override { AwakeLog().push_back(gameObject().name); }
};

// Runs its Awake before every other component of a scene.
class Manager : public Part {
 public:
  // Lower values wake earlier. The scene test lists its Manager object last and still expects it
  // first in the log.
  static constexpr int kExecutionOrder = -50;
};

// Holds a handle that must not be shared, so it cannot be copy-constructed: instantiation
// default-constructs it and copies the declared fields.
class Locked : public Component {
 public:
  // Each construction allocates its own int, so a copy must end up with a handle that is neither
  // null nor the template's.
  std::unique_ptr<int> handle = std::make_unique<int>(0);
  float power = 0.0f;
  // The handle is left out of the declared fields, so copying fields does not touch it.
  static void Describe(FieldSet<Locked>& f) { f.Field("power", &Locked::power); }
};

class PrefabTest : public ::testing::Test {
 protected:
  // Runs once per suite. LoaderProblem inherits it, so a process running both suites registers the
  // same three names twice.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Part>("Part");
    ComponentRegistry::Register<Manager>("Manager");
    ComponentRegistry::Register<Locked>("Locked");
  }
  // The tests compare exact problem counts and whole Awake lists, so anything left by an earlier
  // test would make them fail.
  void SetUp() override {
    db().ClearProblems();
    AwakeLog().clear();
    // A variable that is set but empty counts as unset, and the system's temporary directory is
    // used.
    const char* tmp = std::getenv("SKY_TEST_TMP");
    root_ = fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) /
            ("prefab-test-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a directory left by an interrupted run could have the same name.
    fs::remove_all(root_);
    // A parameterised test's name contains a slash, as in ".../BadJson", so the root may lie two
    // levels down. This call creates the missing parents too.
    fs::create_directories(root_ / "prefabs");
    fs::create_directories(root_ / "scenes");
  }
  void TearDown() override {
    // With an error code the removal reports failure without throwing, so a failed clean-up does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static AssetDatabase& db() { return AssetDatabase::Instance(); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call reads it. An existing file is replaced.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative) << text;
  }
  // No file is read: "bad.json" is just the name problems are reported under. "thing" stands in as
  // the object path when the root has no usable name, which the NameNotText case checks.
  std::unique_ptr<Prefab> Build(const std::string& json) {
    return db().BuildFromText("thing", json, "bad.json");
  }

  fs::path root_;
  testing::SceneHarness h;
};

// ---- loader errors -------------------------------------------------------------------------

struct ProblemCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores. The test body also compares it with "BadJson".
  const char* name;
  const char* json;
  // Object names from the root down, joined by slashes. Empty when the text does not parse, as
  // there is no object to name.
  const char* objectPath;
  // "Type.field" for a component field, with a zero-based index for a list element. A bad node key
  // is given alone.
  const char* field;
  // GoogleTest finds this through the argument's type and prints the case name instead of the
  // struct's raw bytes.
  friend void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }
};

// PrefabTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class LoaderProblem : public PrefabTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(LoaderProblem, ReportsExactlyOneProblemNamingFileObjectAndField) {
  // Must exist before Build, or the error line counted below would be missed.
  LogCapture log;
  std::unique_ptr<Prefab> prefab = Build(GetParam().json);
  ASSERT_EQ(db().problems().size(), 1u) << log.Text();
  const AssetProblem& p = db().problems().front();
  EXPECT_EQ(p.file, "bad.json");
  EXPECT_EQ(p.objectPath, GetParam().objectPath);
  EXPECT_EQ(p.field, GetParam().field);
  EXPECT_FALSE(p.message.empty());
  // The problem must reach the log as well as the list, once and at error level.
  EXPECT_EQ(log.Count(LogLevel::Error, p.ToString()), 1);
  // The rest of the file is still built.
  if (std::string(GetParam().name) != "BadJson") {
    // Every case except BadJson declares an Arm child. A new case needs one too, or it fails here.
    ASSERT_NE(prefab->root(), nullptr);
    EXPECT_NE(prefab->root()->transform().Find("Arm"), nullptr);
  }
}

// Joins string literals, so both arguments must be literals, and a non-empty extra must end with a
// comma. With "\"layer\": 40, " the text starts {"name": "Root", "layer": 40, "components": [.
#define ROOT(extra, components)                                \
  "{\"name\": \"Root\", " extra "\"components\": [" components \
  "], \"children\": [{\"name\": \"Arm\"}]}"

// Each row must hold exactly one mistake. In WrongTypeInList, "Arm" at index 0 resolves and the 3
// at index 1 does not, hence "Part.list[1]".
INSTANTIATE_TEST_SUITE_P(
    Assets, LoaderProblem,
    ::testing::Values(
        ProblemCase{"UnknownField", ROOT("", R"({"type": "Part", "sped": 2})"), "Root",
                    "Part.sped"},
        ProblemCase{"WrongType", ROOT("", R"({"type": "Part", "speed": "fast"})"), "Root",
                    "Part.speed"},
        ProblemCase{"WrongTypeInList", ROOT("", R"({"type": "Part", "list": ["Arm", 3]})"), "Root",
                    "Part.list[1]"},
        ProblemCase{"MissingObjectReference", ROOT("", R"({"type": "Part", "pivot": "Leg"})"),
                    "Root", "Part.pivot"},
        ProblemCase{"ReferencedObjectLacksTheComponent",
                    ROOT("", R"({"type": "Part", "buddy": "Arm"})"), "Root", "Part.buddy"},
        ProblemCase{"MissingPrefabReferenceInField",
                    ROOT("", R"({"type": "Part", "spawn": "NoSuchPrefab"})"), "Root", "Part.spawn"},
        ProblemCase{"MissingNestedPrefab",
                    R"({"name": "Root", "children": [{"name": "Arm"},
                        {"name": "Wheel", "prefab": "NoSuchPrefab"}]})",
                    "Root/Wheel", "prefab"},
        ProblemCase{"UnknownComponent", ROOT("", R"({"type": "Part"}, {"type": "Nope"})"), "Root",
                    "components[1]"},
        ProblemCase{"UnknownNodeKey", ROOT("\"positon\": [0, 0, 0], ", ""), "Root", "positon"},
        ProblemCase{"LayerOutOfRange", ROOT("\"layer\": 40, ", ""), "Root", "layer"},
        ProblemCase{"WrongTypeOnChild",
                    R"({"name": "Root", "children": [{"name": "Arm",
                        "components": [{"type": "Part", "speed": true}]}]})",
                    "Root/Arm", "Part.speed"},
        ProblemCase{"NameNotText", R"({"name": 5, "children": [{"name": "Arm"}]})", "thing",
                    "name"},
        ProblemCase{"BadJson", R"({"name": "Root", "children": [)", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefabTest, BadFileOnDiskNamesItsPathAndIsParsedOnce) {
  LogCapture quiet;
  Write("prefabs/Broken.json", R"({"name": "Broken", "components": [{"type": "Part", "x": 1}]})");
  ASSERT_TRUE(db().LoadAll(root_.string()));
  const Prefab* first = db().FindPrefab("Broken");
  ASSERT_EQ(db().problems().size(), 1u);
  EXPECT_EQ(db().problems()[0].file, (root_ / "prefabs/Broken.json").string());
  EXPECT_EQ(db().problems()[0].field, "Part.x");
  // Later look-ups reuse the ready template: no second parse, no second report.
  Write("prefabs/Broken.json", "not json at all");
  // The file now holds invalid JSON, so reading it again would change the pointer or add a
  // problem.
  EXPECT_EQ(db().FindPrefab("Broken"), first);
  EXPECT_EQ(db().problems().size(), 1u);
  EXPECT_EQ(db().FindPrefab("Nothing"), nullptr);
  EXPECT_FALSE(db().LoadAll((root_ / "missing").string()));
  // A reload builds new templates but keeps the old ones alive for whoever still holds them.
  Write("prefabs/Broken.json", R"({"name": "Broken"})");
  ASSERT_TRUE(db().LoadAll(root_.string()));
  const Prefab* rebuilt = db().FindPrefab("Broken");
  // This comparison relies on the old template still being alive: had it been freed, the new one
  // could land at the same address.
  EXPECT_NE(rebuilt, first);
  ASSERT_NE(first->root(), nullptr);
  EXPECT_EQ(h.scene().Instantiate(*first)->name, "Broken");
}

// ---- instantiation -------------------------------------------------------------------------

TEST_F(PrefabTest, ReferencesPointIntoEachCopy) {
  // Paths start at the object holding the component: "." is that object, "Arm/Hand" goes down from
  // it, and "/" is the root of the tree. A null keeps its place in the list as an empty reference.
  std::unique_ptr<Prefab> prefab = Build(R"({
    "name": "Root",
    "components": [{"type": "Part", "pivot": "Arm/Hand", "target": ".", "buddy": "Arm",
                    "list": ["Arm", "./Arm/Hand", null]}],
    "children": [{"name": "Arm", "components": [{"type": "Part", "target": "/"}],
                  "children": [{"name": "Hand"}]}]
  })");
  // The streamed text is evaluated only if the assertion fails, so problems()[0] is not reached on
  // an empty list.
  ASSERT_TRUE(db().problems().empty()) << db().problems()[0].ToString();
  // Two copies are made so that a reference into the template or into the other copy would show
  // up.
  GameObject* copies[] = {h.scene().Instantiate(*prefab), h.scene().Instantiate(*prefab)};
  for (GameObject* copy : copies) {
    ASSERT_NE(copy, nullptr);
    GameObject* arm = &copy->transform().Find("Arm")->gameObject();
    GameObject* hand = &copy->transform().Find("Arm/Hand")->gameObject();
    Part* rootPart = copy->GetComponent<Part>();
    Part* armPart = arm->GetComponent<Part>();
    EXPECT_EQ(rootPart->pivot.get(), &hand->transform());
    EXPECT_EQ(rootPart->target.get(), copy);
    EXPECT_EQ(rootPart->buddy.get(), armPart);
    ASSERT_EQ(rootPart->list.size(), 3u);
    EXPECT_EQ(rootPart->list[0].get(), arm);
    EXPECT_EQ(rootPart->list[1].get(), hand);
    EXPECT_FALSE(rootPart->list[2]);
    EXPECT_EQ(armPart->target.get(), copy);
  }
  EXPECT_NE(copies[0], copies[1]);
  // The template keeps pointing at itself.
  EXPECT_EQ(prefab->root()->GetComponent<Part>()->target.get(), prefab->root());

  // Copying a live object keeps references that lead out of the copied tree.
  GameObject* outside = h.Create("Outside");
  // One reference now leaves the tree while buddy stays inside it. The next copy must keep the
  // first as it is and redirect the second to its own Arm.
  copies[0]->GetComponent<Part>()->target = outside;
  GameObject* again = h.scene().Instantiate(*copies[0]);
  EXPECT_EQ(again->GetComponent<Part>()->target.get(), outside);
  EXPECT_EQ(again->GetComponent<Part>()->buddy.get(),
            again->transform().Find("Arm")->gameObject().GetComponent<Part>());
}

TEST_F(PrefabTest, NodeHeaderAndFieldsReachTheCopy) {
  std::unique_ptr<Prefab> prefab = Build(R"({
    "name": "Root", "tag": "Enemy", "layer": 9, "position": [1, 2, 3],
    "rotation": [0, 90, 0], "scale": 2,
    "components": [{"type": "Part", "speed": 4.5, "label": "boss"},
                   {"type": "Locked", "power": 7, "enabled": false}],
    "children": [{"name": "Off", "active": false, "components": [{"type": "Part"}]}]
  })");
  ASSERT_TRUE(db().problems().empty()) << db().problems()[0].ToString();
  // glm::quat takes w first, so this is no rotation. The pose replaces the file's position and
  // rotation, while the scale of 2 survives on all three axes.
  GameObject* copy = h.scene().Instantiate(*prefab, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(copy->layer, 9);
  EXPECT_EQ(copy->transform().position(), glm::vec3(10, 0, 0));  // the spawn pose wins
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(2.0f));
  // The file's own pose is checked on the template, since the copy was given another one.
  EXPECT_NEAR(prefab->root()->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(prefab->root()->transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(copy->GetComponent<Part>()->speed, 4.5f);
  EXPECT_EQ(copy->GetComponent<Part>()->label, "boss");
  Locked* locked = copy->GetComponent<Locked>();
  EXPECT_FLOAT_EQ(locked->power, 7.0f);
  EXPECT_FALSE(locked->enabled());
  EXPECT_NE(locked->handle, nullptr);
  EXPECT_NE(locked->handle.get(), prefab->root()->GetComponent<Locked>()->handle.get());
  GameObject* off = &copy->transform().Find("Off")->gameObject();
  EXPECT_FALSE(off->activeSelf());
  // The log was not cleared after Build, so a single "Root" also shows that the template itself
  // did not wake.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Root"}));  // the inactive child sleeps
  off->SetActive(true);
  // No frame is stepped in between: activating the object runs its first Awake at once.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Root", "Off"}));
}

TEST_F(PrefabTest, NestedPrefabsAreCopiedWithTheirOwnReferences) {
  Write("prefabs/Wheel.json", R"({"name": "Wheel", "children": [{"name": "Hub"}],
    "components": [{"type": "Part", "pivot": "Hub", "speed": 3}]})");
  // Front and Back rename their Wheel copies, and Back adds a Locked beside the Part it gets from
  // Wheel. The buddy "Front" can resolve only once Wheel's components are in place.
  Write("prefabs/Car.json", R"({"name": "Car",
    "components": [{"type": "Part", "buddy": "Front", "spawn": "Wheel"}],
    "children": [{"name": "Front", "prefab": "Wheel", "position": [1, 0, 0]},
                 {"name": "Back", "prefab": "Wheel", "position": [-1, 0, 0], "active": false,
                  "components": [{"type": "Locked", "power": 2}]}]})");
  Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"name": "Me", "prefab": "Loop"}]})");
  ASSERT_TRUE(db().LoadAll(root_.string()));
  const Prefab* car = db().FindPrefab("Car");
  ASSERT_NE(car, nullptr);
  // Loop.json is already in the loaded directory, yet nothing is reported: its problem appears
  // only when that prefab is looked up below.
  ASSERT_TRUE(db().problems().empty()) << db().problems()[0].ToString();
  EXPECT_EQ(db().FindPrefab("Car"), car);

  GameObject* copy = h.scene().Instantiate(*car);
  Transform* front = copy->transform().Find("Front");
  Transform* back = copy->transform().Find("Back");
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(front->localPosition(), glm::vec3(1, 0, 0));
  Part* frontPart = front->gameObject().GetComponent<Part>();
  EXPECT_FLOAT_EQ(frontPart->speed, 3.0f);
  EXPECT_EQ(frontPart->pivot.get(), front->Find("Hub"));  // this copy's own hub
  EXPECT_EQ(back->gameObject().GetComponent<Part>()->pivot.get(), back->Find("Hub"));
  EXPECT_FLOAT_EQ(back->gameObject().GetComponent<Locked>()->power, 2.0f);
  EXPECT_EQ(copy->GetComponent<Part>()->buddy.get(), frontPart);
  EXPECT_EQ(copy->GetComponent<Part>()->spawn.get(), db().FindPrefab("Wheel"));
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Car", "Front"}));  // Back is inactive

  // A prefab that contains itself is reported, not followed for ever.
  LogCapture quiet;
  db().FindPrefab("Loop");
  ASSERT_EQ(db().problems().size(), 1u);
  EXPECT_EQ(db().problems()[0].objectPath, "Loop/Me");
  EXPECT_EQ(db().problems()[0].field, "prefab");
}

TEST_F(PrefabTest, SceneFileWakesTheManagerFirstAndLinksAcrossRoots) {
  // Enemy refers to Manager/Spot, which comes later in the file, so links cannot be resolved until
  // all the roots exist.
  Write("scenes/Level.json", R"({"objects": [
    {"name": "Enemy", "components": [{"type": "Part", "target": "Manager/Spot"}]},
    {"name": "Player", "components": [{"type": "Part", "buddy": "Enemy"}]},
    {"name": "Manager", "components": [{"type": "Manager"}], "children": [{"name": "Spot"}]}
  ]})");
  ASSERT_TRUE(db().LoadAll(root_.string()));
  SceneSetup setup;
  // Goes through the shared database, so LoadAll must have run before the scene is loaded.
  setup.loader = [](Scene& scene, std::string_view name) {
    return AssetDatabase::Instance().InstantiateScene(scene, name);
  };
  testing::SceneHarness level(std::move(setup));
  level.scene().LoadScene("Level");
  ASSERT_TRUE(db().problems().empty()) << db().problems()[0].ToString();
  // File order is Enemy, Player, Manager. Manager's -50 moves it to the front, and the other two
  // keep their file order.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Manager", "Enemy", "Player"}));
  GameObject* enemy = level.scene().Find("Enemy");
  GameObject* player = level.scene().Find("Player");
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(enemy->GetComponent<Part>()->target.get(), level.scene().Find("Manager/Spot"));
  EXPECT_EQ(player->GetComponent<Part>()->buddy.get(), enemy->GetComponent<Part>());
  // Started after the good load, so it catches just what the missing scene logs.
  LogCapture log;
  level.scene().LoadScene("Nowhere");
  EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere"), 1);
}

}  // namespace
}  // namespace sky
