#include "game/progression/FileManager.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace game {

// The built-in skins are scene data: a list of {"index", "imagePath", "unlocked"} objects.
void FileManager::Describe(sky::FieldSet<FileManager>& f) {
  (void)f;
}

void FileManager::Awake() {}

void FileManager::Save() {
  sky::Log::Warning("FileManager: the skin file writer is not in this build yet");
}

void FileManager::Load() {
  sky::Log::Warning("FileManager: the skin file reader is not in this build yet");
}

void FileManager::UnlockSkin(int index) {
  if (index < 0 || index >= static_cast<int>(gunSkins.size())) return;
  gunSkins[index]->unlocked = true;
  Save();
}

FileManager::GunDataPtr FileManager::FindNextSkin() const {
  for (const GunDataPtr& skin : gunSkins) {
    if (!skin->unlocked) return skin;
  }
  return nullptr;
}

bool FileManager::CheckSkinsUnlocked() const {
  return !FindNextSkin();
}

FileManager::GunDataPtr FileManager::GetCurrentSkin() const {
  for (auto it = gunSkins.rbegin(); it != gunSkins.rend(); ++it) {
    if ((*it)->unlocked) return *it;
  }
  return nullptr;
}

std::string FileManager::FilePath() const {
  return (sky::DataFolder::Resolve() / gunDataPath.substr(1)).string();
}

}  // namespace game
