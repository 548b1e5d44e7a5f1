// The gun skin collection and its file: first start, unlocks that survive a scene reload, the
// collection's questions, and files that are damaged or cannot be written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Nrbf.h"
#include "engine/storage/TempFolder.h"
#include "engine/ui/UISprite.h"
#include "game/GameComponents.h"
#include "game/progression/FileManager.h"
#include "support/SceneHarness.h"

namespace game {
namespace {

using GunData = FileManager::GunData;

// Checks FileManager against a real folder: each Start builds a fresh scene whose manager holds a
// given built-in list, and waking it loads guns.data or writes that list when no file exists. A
// second Start in the same folder stands for the next scene load, so what it holds shows what
// reached the disk. Results are flattened to Skin values and compared whole with the expected
// list. Later tests hand the loader damaged bytes or take away write access, where the old bytes
// must be kept and unlocks must still work in memory.
struct Skin {
  int index;
  std::string imagePath;
  bool unlocked;
  bool operator==(const Skin&) const = default;
};

// The collection holds shared pointers, which compare by address, so the records are copied into
// plain values that compare by content.
std::vector<Skin> Plain(const std::vector<FileManager::GunDataPtr>& skins) {
  std::vector<Skin> out;
  for (const auto& s : skins) out.push_back({s->index, s->imagePath, s->unlocked});
  return out;
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(SKY_TEST_FIXTURES) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Skin> BuiltIn(int count = 5) {
  std::vector<Skin> skins;
  for (int i = 0; i < count; ++i) skins.push_back({i, "GunSkin" + std::to_string(i), i == 0});
  return skins;
}

class FileManagerTest : public ::testing::Test {
 protected:
  // The override has to be in place before the first manager wakes, or it would read and write the
  // usual data folder.
  FileManagerTest() { sky::DataFolder::SetOverride(dir.Path()); }
  ~FileManagerTest() override { sky::DataFolder::SetOverride({}); }

  // A fresh game manager object with the built-in list `skins`, as each scene load makes one.
  FileManager* Start(const std::vector<Skin>& skins = BuiltIn()) {
    scenes.push_back(std::make_unique<sky::testing::SceneHarness>());
    sky::GameObject* object = scenes.back()->Create("GameManager");
    // Waking loads the file and compares it with gunSkins, so the object stays inactive until the
    // built-in list is filled in.
    object->SetActive(false);
    FileManager* files = object->AddComponent<FileManager>();
    for (const Skin& s : skins) {
      files->gunSkins.push_back(
          std::make_shared<GunData>(GunData{s.index, s.imagePath, s.unlocked}));
    }
    object->SetActive(true);
    return files;
  }

  std::string File() const { return dir.Read("guns.data"); }

  // Declared before scenes and so destroyed after them, which keeps the folder there until the
  // last manager is gone.
  sky::test::TempFolder dir;
  std::vector<std::unique_ptr<sky::testing::SceneHarness>> scenes;
};

TEST_F(FileManagerTest, FirstStartWritesTheBuiltInList) {
  ASSERT_FALSE(dir.Exists("guns.data"));
  FileManager* files = Start();
  EXPECT_EQ(files->FilePath(), (dir.Path() / "guns.data").string());
  std::vector<FileManager::GunDataPtr> stored;
  ASSERT_EQ(FileManager::ReadSkins(files->FilePath(), stored), "");
  EXPECT_EQ(Plain(stored), BuiltIn());
  ASSERT_TRUE(files->FindNextSkin());
  EXPECT_EQ(files->FindNextSkin()->index, 1);
}

TEST_F(FileManagerTest, AnUnlockSurvivesASceneReload) {
  Start()->UnlockSkin(2);
  FileManager* reloaded = Start();
  std::vector<Skin> expected = BuiltIn();
  expected[2].unlocked = true;
  EXPECT_EQ(Plain(reloaded->gunSkins), expected);
  // An index outside the list changes nothing, in memory or on disk.
  const std::string before = File();
  reloaded->UnlockSkin(5);
  reloaded->UnlockSkin(-1);
  EXPECT_EQ(Plain(reloaded->gunSkins), expected);
  EXPECT_EQ(File(), before);
}

TEST_F(FileManagerTest, NegativeNumbersInTheStreamReadBackNegative) {
  const std::vector<FileManager::GunDataPtr> skins = {
      std::make_shared<GunData>(GunData{0, "A", true})};
  // -1 has every bit set and INT32_MIN only the top one, so a byte widened with the wrong sign
  // while the number is put together shows in one of them.
  for (const int version : {-1, -73, INT32_MIN}) {
    std::vector<FileManager::GunDataPtr> back;
    int read = 0;
    ASSERT_EQ(FileManager::DecodeSkins(FileManager::EncodeSkins(skins, version), back, &read), "");
    EXPECT_EQ(read, version);
  }
  // A negative index is refused as not its position, not read as a huge one.
  std::vector<FileManager::GunDataPtr> back;
  const std::string problem = FileManager::DecodeSkins(
      FileManager::EncodeSkins({std::make_shared<GunData>(GunData{-2, "A", true})}, 1), back);
  EXPECT_NE(problem.find("index -2 at position 0"), std::string::npos) << problem;
}

TEST_F(FileManagerTest, TheStoredListReplacesTheBuiltInOne) {
  // A file of the game's length wins over the scene's list, pictures included.
  Start({{0, "Old0", true}, {1, "Old1", true}});
  FileManager* files = Start({{0, "GunSkin0", true}, {1, "GunSkin1", false}});
  EXPECT_EQ(Plain(files->gunSkins), (std::vector<Skin>{{0, "Old0", true}, {1, "Old1", true}}));
}

// The gun models, shop tiles and previews follow the built-in list, so a file from an older
// build (fewer skins) or a damaged one (more) is brought to the built-in length, keeping every
// skin it owned there, and saved that way.
TEST_F(FileManagerTest, AStoredListOfAnotherLengthKeepsWhatWasOwned) {
  // Stored flags are joined with the built-in ones by index, while pictures come from the built-in
  // list. In the longer case skins 1 and 4 stay owned, 5 and 6 fall past the five built-in ones,
  // and skin 0 is unlocked although the file has it locked, because the built-in list unlocks it.
  struct Case {
    const char* name;
    std::vector<Skin> stored;
    std::vector<bool> owned;  // after the load, per built-in skin
  };
  const Case cases[] = {
      {"shorter",
       {{0, "Old0", true}, {1, "Old1", false}, {2, "Old2", true}},
       {true, false, true, false, false}},
      {"longer",
       {{0, "A", false},
        {1, "B", true},
        {2, "C", false},
        {3, "D", false},
        {4, "E", true},
        {5, "F", true},
        {6, "G", true}},
       {true, true, false, false, true}},
      {"empty", {}, {true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.Path() / "guns.data");
    // Written by a build whose list was `stored` (an empty one writes an empty list).
    FileManager* old = Start(c.stored);
    old->Save();
    FileManager* files = Start();
    std::vector<Skin> expected = BuiltIn();
    for (size_t i = 0; i < expected.size(); ++i) expected[i].unlocked = c.owned[i];
    EXPECT_EQ(Plain(files->gunSkins), expected);
    // Loading alone has to bring the file up to date, since nothing is unlocked or saved after the
    // second Start.
    std::vector<FileManager::GunDataPtr> stored;
    ASSERT_EQ(FileManager::ReadSkins(files->FilePath(), stored), "");
    EXPECT_EQ(Plain(stored), expected);
  }
}

// next is the lowest locked index and current the highest unlocked one, so {true, false, true,
// false, true} gives 1 and 4. An empty collection counts as all unlocked, since no skin in it is
// locked.
struct QueryCase {
  const char* name;
  std::vector<bool> unlocked;
  int next;     // -1: none
  int current;  // -1: none
  bool allUnlocked;
};

TEST_F(FileManagerTest, CollectionQuestions) {
  const std::vector<QueryCase> cases = {
      {"first start", {true, false, false}, 1, 0, false},
      {"all unlocked", {true, true, true, true}, -1, 3, true},
      {"empty collection", {}, -1, -1, true},
      {"locked at 1 and 3", {true, false, true, false, true}, 1, 4, false},
      {"nothing unlocked", {false, false}, 0, -1, false},
  };
  for (const QueryCase& c : cases) {
    // A file left by the case before would replace this case's list or be merged into it.
    std::filesystem::remove(dir.Path() / "guns.data");
    std::vector<Skin> skins;
    for (size_t i = 0; i < c.unlocked.size(); ++i) skins.push_back({int(i), "S", c.unlocked[i]});
    FileManager* files = Start(skins);
    const auto next = files->FindNextSkin();
    const auto current = files->GetCurrentSkin();
    EXPECT_EQ(next ? next->index : -1, c.next) << c.name;
    EXPECT_EQ(current ? current->index : -1, c.current) << c.name;
    EXPECT_EQ(files->CheckSkinsUnlocked(), c.allUnlocked) << c.name;
  }
}

TEST_F(FileManagerTest, UnlockingWalksThroughTheLockedSkinsAndSharesRecords) {
  const std::vector<Skin> builtIn{{0, "A", true}, {1, "B", false}, {2, "C", true}, {3, "D", false}};
  FileManager* files = Start(builtIn);
  const FileManager::GunDataPtr next = files->FindNextSkin();
  // Pointers are compared here, so equality means the same record; that is why the unlock below
  // shows through next.
  ASSERT_EQ(next, files->gunSkins[1]);  // the collection's own record, not a copy
  files->UnlockSkin(1);
  EXPECT_TRUE(next->unlocked);
  EXPECT_EQ(files->FindNextSkin()->index, 3);
  // Skin 2 was unlocked from the start, so it stays current after 1 is unlocked; the highest
  // unlocked index counts, not the latest unlock.
  EXPECT_EQ(files->GetCurrentSkin()->index, 2);
  files->UnlockSkin(3);
  EXPECT_TRUE(files->CheckSkinsUnlocked());
  EXPECT_FALSE(files->FindNextSkin());
  EXPECT_EQ(Plain(Start(builtIn)->gunSkins),
            (std::vector<Skin>{{0, "A", true}, {1, "B", true}, {2, "C", true}, {3, "D", true}}));
}

// ---- damaged files ----------------------------------------------------------------------------

std::string I32(int32_t v) {
  // Copies the number in the machine's own byte order, which matches the little-endian stream
  // format on a little-endian machine.
  return std::string(reinterpret_cast<const char*>(&v), 4);
}

// Encodes without a manager, so lists that one would put right on waking, such as an index that is
// not its position, reach the file unchanged.
std::string Encoded(const std::vector<Skin>& skins) {
  std::vector<FileManager::GunDataPtr> records;
  for (const Skin& s : skins) {
    records.push_back(std::make_shared<GunData>(GunData{s.index, s.imagePath, s.unlocked}));
  }
  return FileManager::EncodeSkins(records, 1);
}

// A graph whose root is something other than a list of gun skins.
std::string RootOfType(std::string typeName) {
  sky::nrbf::Graph g;
  g.rootId = 1;
  sky::nrbf::Object& o = g.objects[1];
  o.typeName = std::move(typeName);
  return sky::nrbf::Write(g);
}

// A valid file with the bytes of `what` replaced at the first place `what` occurs.
std::string Patched(std::string bytes, const std::string& what, const std::string& with) {
  // A text that is not found makes replace throw, so a stale pattern cannot pass unnoticed. The
  // callers here swap in the same number of bytes, which keeps the lengths stored in the stream
  // right.
  bytes.replace(bytes.find(what), what.size(), with);
  return bytes;
}

// problem is a fragment of the error the loader has to log for these bytes, so each case also pins
// down which check refused them.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* problem;
};

std::vector<BadFile> BadFiles() {
  const std::string good = Encoded(BuiltIn(3));
  std::string noise;
  uint32_t x = 12345;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same 300 bytes on
  // every run.
  for (int i = 0; i < 300; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
  // One byte and four 32-bit numbers make 17 bytes, enough of a stream for the cases that append
  // their own records to it.
  const std::string header = std::string(1, '\0') + I32(1) + I32(-1) + I32(1) + I32(0);
  // The record type is patched together with the bytes on both sides of its name, because the same
  // name also appears inside the list's type and the first match is the one replaced. Strings
  // holding zero bytes are given a length, as a plain literal would end at the first zero. The
  // huge lengths have next to no data behind them and must be refused on the length alone.
  return {
      {"random bytes", noise, "not a valid skin stream"},
      {"empty", "", "empty"},
      {"cut in the header", good.substr(0, 9), "ends inside"},
      {"cut in the list type", good.substr(0, good.size() / 4), "bytes where"},
      {"cut in a record", good.substr(0, good.size() / 2), "not a valid skin stream"},
      {"cut before the end record", good.substr(0, good.size() - 1), "end record"},
      {"null root", header + "\x0b", "root object is missing"},
      {"root of another type", RootOfType("System.Collections.Hashtable"), "not a list of gun"},
      {"list of another type",
       Patched(good, "List`1[[Skytether.FileManager+GunData",
               "List`1[[Skytether.FileManager+GunDatb"),
       "not a list of gun"},
      {"record of another type",
       Patched(good, "\x1dSkytether.FileManager+GunData\x03",
               "\x1dSkytether.FileManager+GunDatb\x03"),
       "not a gun skin"},
      {"count past the array",
       Patched(good, std::string("\x09\x02\x00\x00\x00\x03", 6),
               std::string("\x09\x02\x00\x00\x00\x09", 6)),
       "counts 9 skins"},
      {"index not its position", Encoded({{0, "A", true}, {7, "B", false}}),
       "index 7 at position 1"},
      {"huge array length", header + "\x10" + I32(2) + I32(0x7ffffff0) + "\x0b", "over the limit"},
      {"huge string length", header + "\x06" + I32(2) + "\xff\xff\xff\xff\x07" + "\x0b",
       "bytes where"},
  };
}

// The damaged copies the folder holds, as their bytes.
std::vector<std::string> DamagedCopies(const std::filesystem::path& folder) {
  std::vector<std::string> copies;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (!e.path().filename().string().starts_with("guns.data.damaged-")) continue;
    std::ifstream in(e.path(), std::ios::binary);
    copies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return copies;
}

TEST_F(FileManagerTest, BadFilesAreLoggedKeptAsideAndReplacedByTheBuiltInList) {
  for (const BadFile& c : BadFiles()) {
    // Emptied for each case, because the copies are compared as a whole and an earlier case's copy
    // would be counted.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      std::filesystem::remove(e.path());
    }
    dir.Write("guns.data", c.bytes);
    sky::LogCapture log;
    FileManager* files = Start();
    EXPECT_EQ(Plain(files->gunSkins), BuiltIn()) << c.name;
    EXPECT_EQ(DamagedCopies(dir.Path()), std::vector<std::string>{c.bytes}) << c.name;
    std::vector<FileManager::GunDataPtr> stored;
    EXPECT_EQ(FileManager::ReadSkins(files->FilePath(), stored), "") << c.name;
    EXPECT_EQ(Plain(stored), BuiltIn()) << c.name;
    EXPECT_GE(log.Count(sky::LogLevel::Error, files->FilePath()), 1) << c.name << "\n"
                                                                     << log.Text();
    // Exactly one error may name the problem, while the path may turn up in several.
    EXPECT_EQ(log.Count(sky::LogLevel::Error, c.problem), 1) << c.name << "\n" << log.Text();
  }
}

// A file cut short inside its eighth record, from a player who owned all eight skins.
TEST_F(FileManagerTest, ATruncatedFileKeepsTheUnlocksOfEveryWholeRecord) {
  const std::string damaged = ReadFixture("truncated-guns.data");
  dir.Write("guns.data", damaged);
  std::vector<Skin> builtIn = BuiltIn(8);
  sky::LogCapture log;
  FileManager* files = Start(builtIn);
  std::vector<Skin> expected = builtIn;
  // Seven records are complete and give their unlocks; the eighth is cut, so skin 7 keeps its
  // built-in locked state.
  for (int i = 0; i < 7; ++i) expected[i].unlocked = true;
  EXPECT_EQ(Plain(files->gunSkins), expected) << log.Text();
  EXPECT_EQ(DamagedCopies(dir.Path()), std::vector<std::string>{damaged});
  // The next unlock adds to the rescued skins instead of starting from the built-in list.
  files->UnlockSkin(7);
  for (Skin& s : expected) s.unlocked = true;
  EXPECT_EQ(Plain(Start(builtIn)->gunSkins), expected);
}

TEST_F(FileManagerTest, ADamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  dir.Write("guns.data", "definitely not a skin file");
  // Moving a file aside needs write access to the folder, so the rename fails, while folder
  // permissions alone would not stop a write into the existing file; UnlockSkin has to hold back
  // from doing that.
  std::filesystem::permissions(
      dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  sky::LogCapture log;
  FileManager* files = Start();
  files->UnlockSkin(3);
  // Access is given back before the checks, so the temporary folder can be removed again at the
  // end.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(files->gunSkins[3]->unlocked);
  EXPECT_EQ(File(), "definitely not a skin file");
  EXPECT_GE(log.Count(sky::LogLevel::Error, "cannot move damaged"), 1) << log.Text();
}

TEST_F(FileManagerTest, AFailedWriteIsLoggedAndTheChangeStaysInMemory) {
  const std::filesystem::path data = dir.Path() / "data";
  sky::DataFolder::SetOverride(data);
  FileManager* files = Start();
  // The data folder is replaced by a plain file: nothing can be written into it any more.
  std::filesystem::remove_all(data);
  dir.Write("data", "in the way");
  sky::LogCapture log;
  files->UnlockSkin(1);
  EXPECT_TRUE(files->gunSkins[1]->unlocked);
  // Skin 1 counts as unlocked although the save failed, so the search goes on to 2.
  EXPECT_EQ(files->FindNextSkin()->index, 2);
  EXPECT_GE(log.Count(sky::LogLevel::Error, "guns.data"), 1) << log.Text();
  EXPECT_EQ(dir.Read("data"), "in the way");
}

TEST_F(FileManagerTest, AReadOnlyFolderKeepsTheOldFileAndTheChangeInMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  FileManager* files = Start();
  const std::string before = File();
  // The folder loses write access after a good file exists. The old bytes must survive whole, so a
  // failed save may not have cut short or partly rewritten the file.
  std::filesystem::permissions(
      dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  sky::LogCapture log;
  files->UnlockSkin(1);
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(files->gunSkins[1]->unlocked);
  EXPECT_GE(log.Count(sky::LogLevel::Error, "guns.data"), 1) << log.Text();
  EXPECT_EQ(File(), before);
}

// ---- scene data -------------------------------------------------------------------------------

TEST_F(FileManagerTest, TheBuiltInListIsSceneDataAndEachLoadGetsItsOwnRecords) {
  RegisterGameComponents();
  // Gives the first two records a picture that exists, so the missing sprite of the third is the
  // one problem expected.
  sky::Image picture(4, 4, glm::vec4(1.0f));
  sky::Assets<sky::UISprite>::Add("TestSkin0",
                                  std::make_unique<sky::UISprite>("TestSkin0", picture));
  sky::AssetDatabase& db = sky::AssetDatabase::Instance();
  db.ClearProblems();
  auto prefab = db.BuildFromText("Managers", R"({"name": "GameManager", "components": [
      {"type": "FileManager", "gunSkins": [
        {"index": 0, "imagePath": "TestSkin0", "unlocked": true},
        {"index": 1, "imagePath": "TestSkin0", "unlocked": false},
        {"index": 5, "imagePath": "NoSuchSprite", "unlocked": false}]}]})",
                                 "Managers.json");
  ASSERT_EQ(db.problems().size(), 1u);
  EXPECT_NE(db.problems()[0].ToString().find("no sprite named 'NoSuchSprite'"), std::string::npos)
      << db.problems()[0].ToString();
  // The problem list belongs to the shared database, so it is cleared for whatever test runs next.
  db.ClearProblems();

  sky::testing::SceneHarness scene;
  sky::LogCapture log;
  FileManager* files = scene.scene().Instantiate(*prefab)->GetComponent<FileManager>();
  ASSERT_EQ(files->gunSkins.size(), 3u);
  // The third record's index is not its position: reported and put right.
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "built-in skin 2 has index 5"), 1) << log.Text();
  EXPECT_EQ(files->gunSkins[2]->index, 2);
  files->UnlockSkin(1);
  // The prefab still holds skin 1 locked and the index 5, so instantiating copied the records;
  // sharing them would carry an unlock into later loads.
  const FileManager* original = prefab->root()->GetComponent<FileManager>();
  EXPECT_FALSE(original->gunSkins[1]->unlocked);
  EXPECT_EQ(original->gunSkins[2]->index, 5);
}

}  // namespace
}  // namespace game
