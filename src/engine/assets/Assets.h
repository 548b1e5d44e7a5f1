#pragma once
// Named assets of one type (materials, clips, sprites, sounds, ...), registered by the module that
// owns the type — loaded from files under assets/ or made in code at start-up — and found by name.
// Assets live for the whole process, so plain pointers to them never dangle.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sky {

template <class T>
class Assets {
 public:
  // Replaces an asset of the same name.
  static T& Add(std::string name, std::unique_ptr<T> asset) {
    T& ref = *asset;
    store()[std::move(name)] = std::move(asset);
    return ref;
  }
  static T* Find(std::string_view name) {
    auto it = store().find(name);
    return it == store().end() ? nullptr : it->second.get();
  }
  static bool Has(std::string_view name) { return Find(name) != nullptr; }
  static const std::map<std::string, std::unique_ptr<T>, std::less<>>& All() { return store(); }

 private:
  static std::map<std::string, std::unique_ptr<T>, std::less<>>& store() {
    static std::map<std::string, std::unique_ptr<T>, std::less<>> s;
    return s;
  }
};

// How an asset field finds its target; specialised for prefabs, which are built on first use.
template <class T>
struct AssetLookup {
  static const T* Find(std::string_view name) { return Assets<T>::Find(name); }
  static bool Exists(std::string_view name) { return Assets<T>::Has(name); }
};

// Prefabs resolve through the asset database, which builds one on first use. Declared here, where
// every user of AssetRef looks, so that no unit falls back to the generic lookup for prefabs.
class Prefab;
template <>
struct AssetLookup<Prefab> {
  static const Prefab* Find(std::string_view name);
  static bool Exists(std::string_view name);
};

// A scene field naming an asset. Empty name: no asset.
template <class T>
struct AssetRef {
  AssetRef() = default;
  AssetRef(std::string assetName) : name(std::move(assetName)) {}
  AssetRef(const char* assetName) : name(assetName) {}

  std::string name;

  // The asset, looked up on first use; null if there is none of that name.
  const T* get() const {
    if (!cached_ && !name.empty()) cached_ = AssetLookup<T>::Find(name);
    return cached_;
  }
  explicit operator bool() const { return get() != nullptr; }
  const T* operator->() const { return get(); }
  const T& operator*() const { return *get(); }

 private:
  mutable const T* cached_ = nullptr;
};

}  // namespace sky
