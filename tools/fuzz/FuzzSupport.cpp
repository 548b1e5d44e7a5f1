/*
 * Process-wide setup for the fuzz targets: silences the log and fills the shared asset database.
 */
#include "FuzzSupport.h"

#include "Bootstrap.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace sky::fuzz {

void QuietLog() {
  Log::SetSink([](LogLevel, std::string_view) {});
}

void LoadShippedAssets() {
  // The static's initialiser runs on the first call only, so later inputs skip the load.
  static const bool loaded = [] {
    QuietLog();
    app::RegisterTypes();
    AssetDatabase& db = AssetDatabase::Instance();
    db.LoadAll(AssetDatabase::DefaultRoot());
    db.BuildAll();
    db.ClearProblems();
    return true;
  }();
  (void)loaded;
}

}  // namespace sky::fuzz
