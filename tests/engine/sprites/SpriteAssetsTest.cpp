// Interface pictures under assets/sprites/ become sprites named after their files; a damaged
// picture is reported with its path and the others still load.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Image.h"
#include "engine/storage/TempFolder.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/UISprite.h"

namespace sky {
namespace {

TEST(SpriteAssets, PngFilesLoadBySpriteNameAndDamagedOnesAreReported) {
  RegisterUiComponents();
  test::TempFolder root;
  const std::filesystem::path sprites = root.Path() / "sprites" / "skins";
  std::filesystem::create_directories(sprites);
  // Twice as wide as high, so swapped dimensions would show up in the checks below.
  Image picture(6, 3, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(WritePng((sprites / "RedSkin.png").string(), picture));
  std::string png;
  {
    std::ifstream in(sprites / "RedSkin.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Half of the real file keeps the PNG signature but loses its end, so it looks like a picture
  // until it is decoded. The temporary stream closes at the end of the statement, before LoadAll
  // reads the folder.
  std::ofstream(sprites / "CutSkin.png", std::ios::binary) << png.substr(0, png.size() / 2);
  std::ofstream(sprites / "NotAPicture.png", std::ios::binary) << "hello";

  AssetDatabase& db = AssetDatabase::Instance();
  // The database is shared by the whole process, and problems left by another test would upset the
  // count of 2.
  db.ClearProblems();
  // Loading as a whole succeeds even though two of the three files are damaged.
  ASSERT_TRUE(db.LoadAll(root.Path().string()));

  // The name is the file name without folder or extension; "skins" plays no part in it.
  const UISprite* red = Assets<UISprite>::Find("RedSkin");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->image().width, 6);
  EXPECT_EQ(red->image().height, 3);
  EXPECT_FLOAT_EQ(red->aspect(), 2.0f);
  EXPECT_FALSE(Assets<UISprite>::Has("CutSkin"));
  EXPECT_FALSE(Assets<UISprite>::Has("NotAPicture"));
  ASSERT_EQ(db.problems().size(), 2u);
  // The indexes expect problems in file name order, CutSkin before NotAPicture.
  EXPECT_NE(db.problems()[0].file.find("CutSkin.png"), std::string::npos);
  EXPECT_NE(db.problems()[1].file.find("NotAPicture.png"), std::string::npos);
  db.ClearProblems();
}

}  // namespace
}  // namespace sky
