// The configuration file: the shipped one enables the desktop test ads; a missing or damaged
// one is reported by name and leaves ads off while the game goes on.

#include <fstream>

#include <gtest/gtest.h>

#include "PublisherWorld.h"
#include "engine/core/Log.h"

namespace game::testing {
namespace {

// These tests load configuration text into BVConfig and check both the reported problems and the
// state left behind. The first two call BVConfig::LoadFile directly, while the third goes through
// AssetDatabase::LoadAll and then starts a Publisher with whatever configuration resulted.
// BVConfig::Current() is shared by the whole process, so each test reads the effect there, and one
// test's configuration stays until something replaces or resets it.
TEST(PublisherConfig, ShippedFileEnablesTheDesktopTestAds) {
  std::vector<sky::AssetProblem> problems;
  const std::string path = std::string(SKY_ASSETS_DIR) + "/" + std::string(BVConfig::kRelativePath);
  // The streamed text is evaluated only when the assertion fails, so front() is not reached after
  // a successful load.
  ASSERT_TRUE(BVConfig::LoadFile(path, problems)) << problems.front().ToString();
  const BVConfig& config = BVConfig::Current();
  EXPECT_TRUE(config.loaded);
  EXPECT_FALSE(config.AndroidInterstitial.empty());
  EXPECT_FALSE(config.AndroidRewarded.empty());
  EXPECT_FALSE(config.AndroidBanner.empty());
  EXPECT_TRUE(BVConfig::IsValidSdkKey(config.sdkKey));
  EXPECT_EQ(config.InterstitialInterval, 30.0f);
  EXPECT_TRUE(config.BannerDisplayOnInit);
  EXPECT_FALSE(config.dataPrivacyUrl.empty());
  BVConfig::Reset();
}

TEST(PublisherConfig, DamagedFileIsNamedWithWhatIsWrongAndAdsStayOff) {
  const std::string key = kSdkKey;
  struct Case {
    const char* text;  // nullptr: no file at all
    const char* field;
    const char* says;
  };
  // Holds the inside of a JSON object without its braces, with an interstitial id and a
  // well-formed key. Each string below adds the braces and one more setting, so that setting alone
  // is at fault.
  const std::string good = R"("AndroidInterstitial": "i", "sdkKey": ")" + key + R"(")";
  const std::string wrongInterval = "{" + good + R"(, "InterstitialInterval": "thirty"})";
  const std::string misspelt = "{" + good + R"(, "InterstitialIntervall": 20})";
  const std::string bannerFlag = "{" + good + R"(, "BannerDisplayOnInit": 1})";
  const std::string unitNumber = "{" + good + R"(, "AndroidBanner": 5})";
  const std::string negative = "{" + good + R"(, "InterstitialInterval": -3})";
  const std::string huge = "{" + good + R"(, "InterstitialInterval": 1e300})";
  const std::string overflow = "{" + good + R"(, "InterstitialInterval": 1e400})";
  // An empty field means the problem concerns the file as a whole. The two large intervals differ
  // in kind: 1e300 fits a double and fails the range check that mentions 86400, while 1e400
  // overflows a double, so the parser already rejects the text and no setting can be named.
  const Case cases[] = {
      {nullptr, "", "cannot be read"},
      {"{\"AndroidInterstitial\": \"i\",", "", "not valid JSON"},
      {"", "", "not valid JSON"},
      {"[1, 2]", "", "expected a JSON object"},
      {R"({"AndroidInterstitial": "i"})", "sdkKey", "missing"},
      {R"({"AndroidInterstitial": "i", "sdkKey": "short-key"})", "sdkKey", "86 characters"},
      {wrongInterval.c_str(), "InterstitialInterval", "seconds"},
      {negative.c_str(), "InterstitialInterval", "seconds"},
      {huge.c_str(), "InterstitialInterval", "86400"},
      {overflow.c_str(), "", "not valid JSON"},
      {misspelt.c_str(), "InterstitialIntervall", "unknown setting"},
      {bannerFlag.c_str(), "BannerDisplayOnInit", "true or false"},
      {unitNumber.c_str(), "AndroidBanner", "expected text"},
  };
  const std::filesystem::path folder = ScratchFolder("publisher_config");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "<no file>");
    const std::string path = (folder / "publisher.json").string();
    // The cases share one path, so a case without a file would otherwise read the text written by
    // the case before it.
    std::filesystem::remove(path);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // LoadFile opens it.
    if (c.text) std::ofstream(path) << c.text;
    BVConfig::Install(TestConfig());  // a good configuration must not survive a bad file
    std::vector<sky::AssetProblem> problems;
    EXPECT_FALSE(BVConfig::LoadFile(path, problems));
    // Must stop the test here, because the next lines index the first problem.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, path);
    EXPECT_EQ(problems[0].field, c.field);
    EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].message;
    EXPECT_FALSE(BVConfig::Current().loaded);
    EXPECT_FALSE(BVConfig::Current().AnyAdKey());
  }
}

TEST(PublisherConfig, AssetsWithoutAGoodFileStartTheGameWithAdsOff) {
  const std::filesystem::path root = ScratchFolder("publisher_assets");
  std::filesystem::create_directories(root / "config");
  std::ofstream(root / "config" / "publisher.json") << R"({"AndroidBanner": "b", "sdkKey": 7})";
  RegisterGameComponents();
  sky::LogCapture log;
  sky::AssetDatabase& db = sky::AssetDatabase::Instance();
  // The database is a single shared instance, so problems recorded by earlier tests are dropped
  // first.
  db.ClearProblems();
  db.LoadAll(root.string());
  // Two error lines mention the file, but only one of them names the setting.
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "publisher.json"), 2);  // what is wrong, and ads off
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "sdkKey"), 1);
  ASSERT_FALSE(BVConfig::Current().loaded);
  db.ClearProblems();

  // The game goes on: the ads manager starts nothing and every request is answered at once.
  PublisherSetup setup;
  // Publisher installs the configuration in its setup, and the default one has ads enabled.
  // Copying the current one keeps the rejected state.
  setup.config = BVConfig::Current();
  Publisher p(setup);
  EXPECT_EQ(log.Count(sky::LogLevel::Warning, "[Ads] not init"), 1);
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "missing or rejected at start-up; ads stay off"), 1);
  EXPECT_EQ(p.services.ads->Count("Initialize"), 0);
  EXPECT_EQ(p.ads->Phase(), AdsPhase::Off);
  int calls = 0;
  EXPECT_FALSE(p.ads->ShowInterstitial([&] { ++calls; }, -1.0f, false));
  // The callback has already run when ShowInterstitial returns false, so a caller waiting on it is
  // not left hanging.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(p.ads->IsRewardBasedVideo());
}

}  // namespace
}  // namespace game::testing
