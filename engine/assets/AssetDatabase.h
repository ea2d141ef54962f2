#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Object;
class GameObject;
class Asset;
class ContentContext;
class LayerTable;

// Loads content files on the main thread and keeps them for the engine's life. Paths are relative to
// the assets folder and may not leave it. JSON files carry a "type": a registered data type, or
// "Template" (a scene-object tree kept out of every scene). Other file kinds (images, sounds) are
// read by loaders registered for their extension. Bad content throws ContentError.
class AssetDatabase : public EngineSystem {
 public:
  AssetDatabase();
  ~AssetDatabase() override;

  // The folder content is read from; set before the first load (default: the build's assets/, or
  // $QUORVEL_ASSETS when set).
  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& Root() const { return RootFolder; }

  // The asset at `path`, loaded on first use; throws ContentError when missing, malformed or not of
  // the wanted type. `field` names the reference in errors.
  Object& Load(const std::string& path, const std::type_info& wanted, const std::string& referrer = {},
               const std::string& field = {});
  GameObject& LoadTemplate(const std::string& path, const std::string& referrer = {}, const std::string& field = {});

  // The same, typed: a file whose "type" is another asset type is refused like any bad content.
  template <class T>
  T& Load(const std::string& path) {
    if (T* typed = dynamic_cast<T*>(&Load(path, typeid(T)))) return *typed;
    throw ContentError(path, "type", "is not an asset of the type asked for");
  }

  // Every asset of type T in a resource folder "Resources/<folder>", in file-name order. A folder that
  // does not exist answers an empty list.
  std::vector<Object*> LoadAll(const std::string& folder, const std::type_info& wanted, bool templates);

  // The absolute file for a relative content path; throws ContentError when the path is absolute or
  // leaves the assets folder.
  std::filesystem::path Resolve(const std::string& path, const std::string& referrer = {},
                                const std::string& field = {}) const;
  // The text of a content file.
  std::string ReadText(const std::string& path, const std::string& referrer = {}, const std::string& field = {}) const;

  // The project's layer names (layers.json), read on first use and kept for the database's life;
  // throws ContentError, and reads again on the next call, while the file is missing or malformed.
  const LayerTable& Layers();

  using FileLoader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, const std::string& path)>;
  static void RegisterFileLoader(std::string extension, FileLoader loader);

 private:
  std::filesystem::path RootFolder;
  std::unordered_map<std::string, std::unique_ptr<Object>> Assets;
  std::unordered_map<std::string, std::unique_ptr<GameObject>> Templates;
  std::vector<std::string> ReadingTemplates;  // templates whose objects are being read, outermost first
  std::unique_ptr<LayerTable> LoadedLayers;
};

// Loading under "Resources/", as the game asks for its data.
struct Resources {
  template <class T>
  static std::vector<T*> LoadAll(const std::string& folder);
};

}  // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
std::vector<T*> Resources::LoadAll(const std::string& folder) {
  std::vector<T*> out;
  constexpr bool isTemplate = std::is_same_v<T, GameObject>;
  for (Object* o : World::Current().Service<AssetDatabase>().LoadAll(folder, typeid(T), isTemplate))
    if (T* t = dynamic_cast<T*>(o)) out.push_back(t);
  return out;
}

}  // namespace engine
