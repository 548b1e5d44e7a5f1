// The skin file as a .NET program sees it: the standard BinaryFormatter (run under Mono) reads
// what the game writes as a List<GunData>, and the game reads what the formatter writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/storage/TempFolder.h"
#include "game/progression/FileManager.h"

namespace game {
namespace {

using GunData = FileManager::GunData;

#if defined(SKY_MONO) && defined(SKY_GUNS_CHECK)
constexpr bool kHaveMono = true;
#else
constexpr bool kHaveMono = false;
#define SKY_MONO ""
#define SKY_GUNS_CHECK ""
#endif

// Runs the .NET check; returns its exit code and puts its standard output in `out`.
int RunCheck(const std::string& verb, const std::filesystem::path& file, std::string& out) {
  const std::string command = std::string("\"") + SKY_MONO + "\" \"" + SKY_GUNS_CHECK + "\" " +
                              verb + " \"" + file.string() + "\" 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<FileManager::GunDataPtr> Skins(std::vector<GunData> records) {
  std::vector<FileManager::GunDataPtr> skins;
  for (GunData& r : records) skins.push_back(std::make_shared<GunData>(std::move(r)));
  return skins;
}

TEST(GunsInterop, TheFormatterReadsOurFileAsAListOfGunData) {
  if (!kHaveMono) GTEST_SKIP() << "mcs or mono not found";
  sky::test::TempFolder dir;
  // Five records: capacity 8, so the array ends in a run of three null slots.
  const auto skins = Skins({{0, "GunSkin0", true},
                            {1, "", false},
                            {2, "Gun skin \xc3\xa9\xe4\xb8\xad", true},
                            {3, "GunSkin3", false},
                            {4, "GunSkin4", false}});
  dir.Write("guns.data", FileManager::EncodeSkins(skins, 9));
  std::string out;
  ASSERT_EQ(RunCheck("read", dir.Path() / "guns.data", out), 0) << out;
  EXPECT_EQ(out,
            "capacity 8\n"
            "0|GunSkin0|true\n"
            "1||false\n"
            "2|Gun skin \xc3\xa9\xe4\xb8\xad|true\n"
            "3|GunSkin3|false\n"
            "4|GunSkin4|false\n");
}

TEST(GunsInterop, WeReadTheFormattersFile) {
  if (!kHaveMono) GTEST_SKIP() << "mcs or mono not found";
  sky::test::TempFolder dir;
  std::string out;
  ASSERT_EQ(RunCheck("write", dir.Path() / "guns.data", out), 0) << out;
  // The formatter writes the repeated picture name once and refers to it the second time, and
  // the null name as a null record.
  std::vector<FileManager::GunDataPtr> skins;
  int version = -1;
  ASSERT_EQ(FileManager::ReadSkins((dir.Path() / "guns.data").string(), skins, &version), "");
  ASSERT_EQ(skins.size(), 4u);
  const std::vector<GunData> expected = {{0, "GunSkin0", true},
                                         {1, "", false},
                                         {2, "Gun skin \xc3\xa9\xe4\xb8\xad", true},
                                         {3, "GunSkin0", false}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(skins[i]->index, expected[i].index) << i;
    EXPECT_EQ(skins[i]->imagePath, expected[i].imagePath) << i;
    EXPECT_EQ(skins[i]->unlocked, expected[i].unlocked) << i;
  }
  EXPECT_EQ(version, 4);  // four Adds
}

}  // namespace
}  // namespace game
