// --dump-guns: a skin file printed as JSON lines, a bad one refused with its name and problem.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "DumpGuns.h"
#include "engine/storage/TempFolder.h"
#include "game/progression/FileManager.h"

namespace sky::app {
namespace {

// Runs the dump into two memory files and returns the exit code.
int Dump(const std::string& path, std::string& out, std::string& err) {
  // open_memstream allocates these buffers and updates pointer and length on flush or close, so
  // neither may be read while the streams are open.
  char* outBuf = nullptr;
  char* errBuf = nullptr;
  size_t outLen = 0, errLen = 0;
  std::FILE* o = open_memstream(&outBuf, &outLen);
  std::FILE* e = open_memstream(&errBuf, &errLen);
  const int code = DumpGuns(path, o, e);
  std::fclose(o);
  std::fclose(e);
  // Copying by length keeps the whole output, even if it held a null byte.
  out.assign(outBuf, outLen);
  err.assign(errBuf, errLen);
  // The buffers belong to the caller once the streams are closed; the strings above already hold
  // copies.
  std::free(outBuf);
  std::free(errBuf);
  return code;
}

TEST(DumpGunsTest, PrintsEachSkinAsAJsonLine) {
  sky::test::TempFolder dir;
  using GunData = game::FileManager::GunData;
  // The second name contains quotes, which must come out as \" for its line to stay valid JSON;
  // the two skins also cover both values of the unlocked flag.
  std::vector<game::FileManager::GunDataPtr> skins = {
      std::make_shared<GunData>(GunData{0, "GunSkin0", true}),
      std::make_shared<GunData>(GunData{1, "say \"hi\"", false})};
  dir.Write("guns.data", game::FileManager::EncodeSkins(skins, 2));
  std::string out, err;
  // The dump's own error text is attached, so a failure here shows its reason.
  EXPECT_EQ(Dump((dir.Path() / "guns.data").string(), out, err), 0) << err;
  EXPECT_EQ(out,
            "{\"index\":0,\"imagePath\":\"GunSkin0\",\"unlocked\":true}\n"
            "{\"index\":1,\"imagePath\":\"say \\\"hi\\\"\",\"unlocked\":false}\n");
  EXPECT_EQ(err, "");
}

TEST(DumpGunsTest, ABadOrMissingFileIsAnErrorNamingIt) {
  sky::test::TempFolder dir;
  dir.Write("guns.data", "garbage");
  // The first name exists but holds no valid skin data, the second was never written; both must
  // fail in the same way.
  for (const std::string name : {"guns.data", "missing.data"}) {
    const std::string path = (dir.Path() / name).string();
    std::string out, err;
    EXPECT_EQ(Dump(path, out, err), 1) << name;
    // Nothing may reach the output stream on failure, so a reader of it never sees a partial dump.
    EXPECT_EQ(out, "") << name;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the program name and the full path.
    EXPECT_EQ(err.rfind("skytether: " + path + ": ", 0), 0u) << err;
  }
}

}  // namespace
}  // namespace sky::app
