/*
 * Reads the publisher settings from JSON and holds the one configuration in use. The loader
 * registered with the asset database calls LoadFile, which resets the configuration and hands the
 * file's text to Parse. Parse fills a local copy through ReadFields, and only a copy without
 * problems gets as far as Install. Install and Reset overwrite one static object in place, so a
 * reference from Current sees the new values.
 */
#include "game/publisher/BVConfig.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace game {
namespace {

constexpr size_t kSdkKeyLength = 86;

struct TextField {
  const char* name;
  std::string BVConfig::*member;
};

// Drives both CheckKeys and ReadFields, so a new text setting needs just its member and a row
// here.
constexpr TextField kTextFields[] = {
    {"AndroidInterstitial", &BVConfig::AndroidInterstitial},
    {"AndroidRewarded", &BVConfig::AndroidRewarded},
    {"AndroidBanner", &BVConfig::AndroidBanner},
    {"dataPrivacyUrl", &BVConfig::dataPrivacyUrl},
    {"applicationVersion", &BVConfig::applicationVersion},
};

void Problem(std::vector<sky::AssetProblem>& problems, const std::string& file,
             const std::string& field, std::string message) {
  problems.push_back({file, "", field, std::move(message)});
}

constexpr int kMaxInterval = 86400;

// Keys that ReadFields handles one by one, plus "comment", which is accepted and ignored. A
// setting added there must be listed here too, or CheckKeys reports it and the whole file is
// refused.
constexpr const char* kOtherKeys[] = {"comment", "InterstitialInterval", "BannerDisplayOnInit",
                                      "activeLogs", "sdkKey"};

// A misspelt setting would silently fall back to its default; name it instead.
void CheckKeys(const nlohmann::json& doc, const std::string& file,
               std::vector<sky::AssetProblem>& problems) {
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const TextField& f : kTextFields) known = known || key == f.name;
    for (const char* other : kOtherKeys) known = known || key == other;
    if (!known) Problem(problems, file, key, "unknown setting");
  }
}

// An absent key keeps the default already in `out`; sdkKey alone is required. A key set to null
// counts as present and is reported as the wrong type.
void ReadFields(const nlohmann::json& doc, const std::string& file, BVConfig& out,
                std::vector<sky::AssetProblem>& problems) {
  CheckKeys(doc, file, problems);
  for (const TextField& f : kTextFields) {
    if (!doc.contains(f.name)) continue;
    const nlohmann::json& v = doc[f.name];
    if (!v.is_string()) {
      Problem(problems, file, f.name, "expected text");
      continue;
    }
    out.*f.member = v.get<std::string>();
  }
  if (doc.contains("InterstitialInterval")) {
    const nlohmann::json& v = doc["InterstitialInterval"];
    // A day at most: a longer interval is a typo, and a float cannot hold every double.
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= kMaxInterval)) {
      Problem(problems, file, "InterstitialInterval",
              sky::Str("expected a number of seconds from 0 to ", kMaxInterval));
    } else {
      out.InterstitialInterval = v.get<float>();
    }
  }
  if (doc.contains("BannerDisplayOnInit")) {
    const nlohmann::json& v = doc["BannerDisplayOnInit"];
    if (!v.is_boolean()) {
      Problem(problems, file, "BannerDisplayOnInit", "expected true or false");
    } else {
      out.BannerDisplayOnInit = v.get<bool>();
    }
  }
  if (doc.contains("activeLogs")) {
    const nlohmann::json& v = doc["activeLogs"];
    // Compared as long long before narrowing, so 4294967296 is refused instead of wrapping to 0 as
    // an int. A value written as 3.0 is not an integer to the JSON library and is refused as well.
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 255) {
      Problem(problems, file, "activeLogs", "expected a bit set from 0 to 255");
    } else {
      out.activeLogs = v.get<int>();
    }
  }
  // The key's value never goes into a message: only what is wrong with it.
  if (!doc.contains("sdkKey") || !doc["sdkKey"].is_string()) {
    Problem(problems, file, "sdkKey", "missing or not text");
  } else if (!BVConfig::IsValidSdkKey(doc["sdkKey"].get_ref<const std::string&>())) {
    Problem(problems, file, "sdkKey",
            "must be 86 characters of letters, digits, '-' and '_' (the value is not shown)");
  } else {
    out.sdkKey = doc["sdkKey"].get<std::string>();
  }
}

}  // namespace

BVConfig& BVConfig::Current() {
  static BVConfig config;
  return config;
}

void BVConfig::Install(BVConfig config) {
  Current() = std::move(config);
}

void BVConfig::Reset() {
  Current() = BVConfig{};
}

bool BVConfig::IsValidSdkKey(std::string_view key) {
  if (key.size() != kSdkKeyLength) return false;
  for (char c : key) {
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  }
  return true;
}

bool BVConfig::Parse(std::string_view text, const std::string& file, BVConfig& out,
                     std::vector<sky::AssetProblem>& problems) {
  // The caller's list may already hold problems of other files, so only growth counts: 3 on entry
  // and still 3 after ReadFields means this document is accepted.
  const size_t before = problems.size();
  // The false turns exceptions off; bad text comes back as a discarded value instead.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Problem(problems, file, "", "not valid JSON");
    return false;
  }
  if (!doc.is_object()) {
    Problem(problems, file, "", "expected a JSON object of settings");
    return false;
  }
  BVConfig read;
  ReadFields(doc, file, read, problems);
  if (problems.size() != before) return false;
  read.loaded = true;
  out = std::move(read);
  return true;
}

bool BVConfig::LoadFile(const std::string& path, std::vector<sky::AssetProblem>& problems) {
  // Resetting first means an unreadable or refused file leaves the keys empty instead of keeping
  // an earlier configuration alive.
  Reset();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Problem(problems, path, "", "cannot be read");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  BVConfig read;
  if (!Parse(text.str(), path, read, problems)) return false;
  Install(std::move(read));
  return true;
}

void BVConfig::LogWarning(std::string_view text) const {
  // Bits are tested one by one: activeLogs 3 writes warnings and information, the default 1
  // warnings alone, and 4 neither of them.
  if (activeLogs & kLogWarnings) sky::Log::Warning(text);
}

void BVConfig::LogInfo(std::string_view text) const {
  if (activeLogs & kLogInfo) sky::Log::Info(text);
}

void RegisterPublisherConfigLoader() {
  sky::AssetDatabase::Instance().AddLoader(
      "config", ".json",
      [](const std::string& name, const std::string& path,
         std::vector<sky::AssetProblem>& problems) {
        // Other names are passed over without a problem, since this loader is registered for a
        // folder and an extension, not for one file.
        if (name != "publisher") return;
        if (!BVConfig::LoadFile(path, problems)) {
          problems.push_back({path, "", "", "ads stay off until the file is fixed"});
        }
      });
}

}  // namespace game
