/*
 * Turns a path relative to the root folder into a loaded object and keeps it, so that a second
 * request gets the same object. Load separates templates from other assets: templates go through
 * LoadTemplate and a map of their own, JSON assets are made through TypeRegistry, and other
 * extensions go to a FileLoader registered beforehand. A JSON object is stored before its
 * references are resolved, which lets two files refer to each other, and is taken out again if
 * resolving fails. LoadAll runs a sorted folder through the same calls, and Layers keeps its table
 * until SetRoot drops it.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/assets/Asset.h"
#include "engine/assets/ContentContext.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/LayerTable.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/internal/ContentJson.h"
#include "engine/core/BoundedRead.h"

#ifndef QUORVEL_ASSETS_DIR
#define QUORVEL_ASSETS_DIR "assets"
#endif

namespace engine {

using json = nlohmann::json;
using content_json::HasType;
using content_json::ParseDocument;

namespace {

// Guards the map in FileLoaders, which is static and so shared by every database; hold it around
// each use of that map.
std::mutex loaderMutex;
std::unordered_map<std::string, AssetDatabase::FileLoader>& FileLoaders() {
  static std::unordered_map<std::string, AssetDatabase::FileLoader> loaders;
  return loaders;
}

// Resolves the references of the file at `path`, whose objects are kept in `loaded` already so that
// files may refer to each other. A reference that fails forgets the file: the next load reads it
// again, and is refused again, instead of finding it half-made.
template <class Map>
void ResolveOrForget(ContentContext& context, Map& loaded, const std::string& path) {
  // The erase destroys the stored object, so a caller must not use a reference to it once this has
  // thrown.
  try {
    context.ResolveAll();
  } catch (...) {
    loaded.erase(path);
    throw;
  }
}

}  // namespace

AssetDatabase::AssetDatabase() {
  // A variable that is set but empty counts as unset; otherwise the root would become the empty
  // path.
  const char* env = std::getenv("QUORVEL_ASSETS");
  RootFolder = std::filesystem::path(env && *env ? env : QUORVEL_ASSETS_DIR);
}

AssetDatabase::~AssetDatabase() {
  // Templates hold references to other assets: drop them first.
  Templates.clear();
  Assets.clear();
}

// Assets and templates loaded earlier stay in their maps and still answer for their paths after
// the change.
void AssetDatabase::SetRoot(std::filesystem::path r) {
  RootFolder = std::move(r);
  LoadedLayers.reset();  // the table belongs to the project in the folder
}

// The extension includes its dot, because Load looks it up with what path::extension() gives
// (".png", not "png"). Registering the same one again replaces the earlier loader.
void AssetDatabase::RegisterFileLoader(std::string extension, FileLoader loader) {
  std::lock_guard lock(loaderMutex);
  FileLoaders()[std::move(extension)] = std::move(loader);
}

std::filesystem::path AssetDatabase::Resolve(const std::string& path, const std::string& referrer,
                                             const std::string& field) const {
  namespace fs = std::filesystem;
  // Errors blame the file that holds the reference when there is one, since that is where the bad
  // path is written.
  const std::string who = referrer.empty() ? path : referrer;
  if (path.empty()) throw ContentError(who, field, "empty content path");
  const fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    throw ContentError(who, field, "content path \"" + path + "\" must be relative to assets/");
  // Compares whole path parts: "a/../b.json" is refused even though it would stay inside, while a
  // name such as "a..b.json" passes.
  for (const auto& part : p)
    if (part == "..") throw ContentError(who, field, "content path \"" + path + "\" leaves assets/");
  const fs::path full = RootFolder / p;
  std::error_code ec;
  // weakly_canonical follows symbolic links in the part of the path that exists, which the test on
  // ".." can't see, and accepts a file that doesn't exist yet.
  const fs::path canonicalRoot = fs::weakly_canonical(RootFolder, ec);
  const fs::path canonicalFull = fs::weakly_canonical(full, ec);
  auto rootText = canonicalRoot.native(), fullText = canonicalFull.native();
  if (fullText.compare(0, rootText.size(), rootText) != 0)
    throw ContentError(who, field, "content path \"" + path + "\" leaves assets/");
  return full;
}

std::string AssetDatabase::ReadText(const std::string& path, const std::string& referrer,
                                    const std::string& field) const {
  const std::filesystem::path file = Resolve(path, referrer, field);
  std::string why;
  std::optional<std::string> text = ReadBoundedFile(file, CONTENT_FILE_CAP, why);
  if (!text) {
    // Without a referrer the error already starts with this path; with one, the path goes into the
    // reason so that the message names both files.
    if (referrer.empty()) throw ContentError(path, field, why);
    throw ContentError(referrer, field, "\"" + path + "\" " + why);
  }
  return std::move(*text);
}

const LayerTable& AssetDatabase::Layers() {
  if (!LoadedLayers)
    LoadedLayers = std::make_unique<LayerTable>(LayerTable::Parse(ReadText("layers.json"), "layers.json"));
  return *LoadedLayers;
}

GameObject& AssetDatabase::LoadTemplate(const std::string& path, const std::string& referrer,
                                        const std::string& field) {
  // A hit skips the checks below, as they passed when the template was stored.
  if (auto it = Templates.find(path); it != Templates.end()) return *it->second;
  const json j = ParseDocument(ReadText(path, referrer, field), path);
  if (!HasType(j, "Template")) throw ContentError(path, "type", "expected a template file (\"type\": \"Template\")");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "type" && it.key() != "root" && it.key() != content_json::GENERATED_BY)
      throw ContentError(path, it.key(), "unknown field of a template file");
  if (!j.contains("root")) throw ContentError(path, "root", "a template needs a root object");
  // An instance is copied while its file is read, so a template that contains an instance of itself
  // (directly or through others) would be read again and again until the stack runs out.
  if (std::find(ReadingTemplates.begin(), ReadingTemplates.end(), path) != ReadingTemplates.end())
    throw ContentError(referrer.empty() ? path : referrer, field,
                       "template \"" + path + "\" contains an instance of itself");
  ContentContext context(path);
  ReadingTemplates.push_back(path);
  std::unique_ptr<GameObject> root;
  try {
    root = ReadObject(context, &j["root"], "");
  } catch (...) {
    // Without this pop, the next load of the same path would be refused as containing itself,
    // although nothing is reading it any more.
    ReadingTemplates.pop_back();
    throw;
  }
  ReadingTemplates.pop_back();
  GameObject& ref = *root;
  Templates.emplace(path, std::move(root));  // before resolving, so templates may refer to each other
  // Paths in a template start at its one root, so a reference inside it begins with the root's
  // name.
  context.Roots = {&ref};
  ResolveOrForget(context, Templates, path);
  return ref;
}

Object& AssetDatabase::Load(const std::string& path, const std::type_info& wanted, const std::string& referrer,
                            const std::string& field) {
  if (wanted == typeid(GameObject)) return LoadTemplate(path, referrer, field);
  // `wanted` isn't compared with what is found, here or on a fresh load; the typed Load and
  // Resources::LoadAll test it with dynamic_cast.
  if (auto it = Assets.find(path); it != Assets.end()) return *it->second;
  Resolve(path, referrer, field);  // refuse a path that leaves assets/ before anything else

  const std::string extension = std::filesystem::path(path).extension().string();
  std::unique_ptr<Asset> asset;
  if (extension == ".json") {
    const json j = ParseDocument(ReadText(path, referrer, field), path);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      throw ContentError(path, "type", "an asset file needs a \"type\"");
    const std::string type = j["type"].get<std::string>();
    if (type == "Template") return LoadTemplate(path, referrer, field);
    const TypeRegistry::TypeInfo* info = TypeRegistry::Find(type);
    if (!info || info->IsComponent) throw ContentError(path, "type", "unknown asset type \"" + type + "\"");
    std::unique_ptr<Object> made = info->Create();
    // The cast comes before the release, so an object that is not an Asset is still owned by
    // `made` and is freed when the error leaves.
    asset.reset(dynamic_cast<Asset*>(made.get()));
    if (!asset) throw ContentError(path, "type", "\"" + type + "\" is not an asset type");
    made.release();
    asset->Path = path;
    asset->Name = std::filesystem::path(path).stem().string();
    ContentContext context(path);
    FieldReader r(context, &j, type);
    info->Read(*asset, r);
    r.Finish(type, {"type", content_json::GENERATED_BY});
    // Runs before the asset is stored, so a failed check leaves nothing in the map. References
    // deferred by Read are not resolved yet at this point.
    if (info->Check) {
      ContentCheck check;
      info->Check(*asset, check);
      if (check.Failed) throw ContentError(path, check.Field, check.Reason);
    }
    Asset& ref = *asset;
    Assets.emplace(path, std::move(asset));
    ResolveOrForget(context, Assets, path);
    return ref;
  }
  // The loader is copied under the lock and called after it is released, so a slow loader holds up
  // nobody, and one that loads another file doesn't lock the mutex twice.
  FileLoader loader;
  {
    std::lock_guard lock(loaderMutex);
    auto it = FileLoaders().find(extension);
    if (it != FileLoaders().end()) loader = it->second;
  }
  if (!loader) throw ContentError(referrer.empty() ? path : referrer, field, "no loader for \"" + path + "\"");
  const std::filesystem::path file = Resolve(path, referrer, field);
  if (!std::filesystem::exists(file))
    throw ContentError(referrer.empty() ? path : referrer, field, "missing file \"" + path + "\"");
  asset = loader(file, path);
  asset->Path = path;
  if (asset->Name.empty()) asset->Name = std::filesystem::path(path).stem().string();
  Asset& ref = *asset;
  Assets.emplace(path, std::move(asset));
  return ref;
}

// Takes the files directly in the folder, not those in subfolders. In template mode files other
// than .json are skipped; otherwise each file is loaded, and one whose extension has no loader
// throws.
std::vector<Object*> AssetDatabase::LoadAll(const std::string& folder, const std::type_info& wanted, bool isTemplate) {
  namespace fs = std::filesystem;
  const std::string base = folder.empty() ? std::string("Resources") : "Resources/" + folder;
  const fs::path dir = Resolve(base);
  std::vector<Object*> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  // Directory iteration has no set order; sorting gives the same result on every machine.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    const std::string path = base + "/" + n;
    if (isTemplate) {
      if (fs::path(n).extension() == ".json") out.push_back(&LoadTemplate(path));
      continue;
    }
    Object& o = Load(path, wanted);
    out.push_back(&o);
  }
  return out;
}

}  // namespace engine
