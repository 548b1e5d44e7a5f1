// The skin file decoder: what it accepts re-encodes and reads back identical; what it refuses
// still gives a rescue of whole records without a crash.

#include <cstdint>

#include "FuzzSupport.h"
#include "game/progression/FileManager.h"

namespace {

using game::FileManager;

// Compares pairwise, so the order of the skins counts too. The size check comes first because the
// loop indexes both lists by the length of a.
bool Same(const std::vector<FileManager::GunDataPtr>& a,
          const std::vector<FileManager::GunDataPtr>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i]->index != b[i]->index || a[i]->imagePath != b[i]->imagePath ||
        a[i]->unlocked != b[i]->unlocked) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = sky::fuzz::Bytes(data, size);
  std::vector<FileManager::GunDataPtr> skins;
  int version = 0;
  // DecodeSkins answers with a problem text, and an empty one means accepted. Refused bytes go to
  // RescueSkins instead and end here, since there is no whole collection to write back.
  if (!FileManager::DecodeSkins(bytes, skins, &version).empty()) {
    for (const FileManager::GunDataPtr& skin : FileManager::RescueSkins(bytes)) {
      if (skin && skin->index < 0) sky::fuzz::Finding("a rescued skin with a negative index");
    }
    return 0;
  }
  std::vector<FileManager::GunDataPtr> back;
  int backVersion = 0;
  // The version decoded from the input goes into the encoder, so backVersion must come back equal
  // to it.
  const std::string problem =
      FileManager::DecodeSkins(FileManager::EncodeSkins(skins, version), back, &backVersion);
  if (!problem.empty()) sky::fuzz::Finding("an encoded collection does not read back: " + problem);
  if (!Same(skins, back) || backVersion != version) {
    sky::fuzz::Finding("an encoded collection reads back different");
  }
  return 0;
}
