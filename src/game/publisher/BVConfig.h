#pragma once
// The publisher layer's configuration: ad-unit keys, the mediation SDK key, the privacy page, the
// interstitial pacing, the banner-on-start flag and which of the layer's logs are written. It is
// read once at start-up from config/publisher.json under the assets folder (the asset database
// hands the file over while it loads everything); nothing of it is compiled in. Until a good file
// has been read every key is empty, so ads stay off and the game plays on without them.
//
// The SDK key is a secret of the publisher account: it is never logged, shown or written back.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Fields.h"

namespace game {

class BVConfig {
 public:
  // activeLogs bits.
  static constexpr int kLogWarnings = 1;
  static constexpr int kLogInfo = 2;
  static constexpr int kLogSdkVerbose = 4;  // the ad SDK's own verbose logging
  // The publisher layer's own version, shown on its settings screen.
  static constexpr std::string_view kPublisherVersion = "1.4.0";
  // Where the file sits under the assets folder.
  static constexpr std::string_view kRelativePath = "config/publisher.json";

  std::string AndroidInterstitial;
  std::string AndroidRewarded;
  std::string AndroidBanner;
  float InterstitialInterval = 30.0f;
  bool BannerDisplayOnInit = false;
  int activeLogs = kLogWarnings;
  std::string sdkKey;
  std::string dataPrivacyUrl;
  std::string applicationVersion = "1.0.0";
  // Whether a file was read and accepted; the ads manager reports a missing one.
  bool loaded = false;

  // The configuration in use.
  static BVConfig& Current();
  // Replaces it (tests, or a platform build with its own source).
  static void Install(BVConfig config);
  // Forgets it: no file read, every key empty.
  static void Reset();

  // Reads `path` into the current configuration. On any problem every problem is added to
  // `problems` (file + what is wrong), the configuration is reset (ads off) and false returned.
  static bool LoadFile(const std::string& path, std::vector<sky::AssetProblem>& problems);
  // Parses a document's text; `file` names it in problems. Never keeps a partial configuration.
  static bool Parse(std::string_view text, const std::string& file, BVConfig& out,
                    std::vector<sky::AssetProblem>& problems);
  // An 86-character token of letters, digits, '-' and '_'.
  static bool IsValidSdkKey(std::string_view key);

  // Logs `text` as a warning when warnings are switched on.
  void LogWarning(std::string_view text) const;
  // Logs `text` as information when information lines are switched on.
  void LogInfo(std::string_view text) const;
  bool AnyAdKey() const {
    return !AndroidInterstitial.empty() || !AndroidRewarded.empty() || !AndroidBanner.empty();
  }
};

// Makes the asset database hand config/publisher.json to BVConfig when it loads the assets.
void RegisterPublisherConfigLoader();

}  // namespace game
