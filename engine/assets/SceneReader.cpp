/*
 * Loads scene files in two steps split across threads. The first reads and parses the text, checks
 * the top-level fields and hands the result over as an untyped shared pointer; the second casts it
 * back, builds the objects and gives the roots to the scene. InstallSceneSource plugs both steps
 * into the scene manager.
 */
#include "engine/assets/SceneReader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentContext.h"
#include "engine/assets/ContentError.h"
#include "engine/assets/ObjectReader.h"
#include "engine/assets/internal/ContentJson.h"
#include "engine/core/SceneManager.h"

namespace engine {

using json = nlohmann::json;
using content_json::HasType;
using content_json::ParseDocument;

namespace {

struct ParsedScene {
  std::string Path;
  json Document;
};

std::shared_ptr<const void> ParseScene(const AssetDatabase& db, const std::string& path) {
  // Runs on a worker thread: reads and parses only; objects are built on the main thread.
  auto parsed = std::make_shared<ParsedScene>();
  parsed->Path = path;
  parsed->Document = ParseDocument(db.ReadText(path), path);
  const json& d = parsed->Document;
  if (!HasType(d, "Scene")) throw ContentError(path, "type", "expected \"type\": \"Scene\"");
  for (auto it = d.begin(); it != d.end(); ++it)
    if (it.key() != "type" && it.key() != "objects" && it.key() != content_json::GENERATED_BY)
      throw ContentError(path, it.key(), "unknown field of a scene");
  if (!d.contains("objects") || !d["objects"].is_array()) throw ContentError(path, "objects", "expected an array");
  return parsed;
}

void BuildScene(const std::shared_ptr<const void>& p, Scene& into) {
  const auto& parsed = *static_cast<const ParsedScene*>(p.get());
  ContentContext context(parsed.Path);
  std::vector<std::unique_ptr<GameObject>> built;
  for (const json& o : parsed.Document["objects"]) built.push_back(ReadObject(context, &o, ""));
  // Reference paths start at root names, so every root must be known before ResolveAll runs. The
  // scene gets the roots last: if building or resolving throws, it has gained nothing from this
  // file.
  for (auto& b : built) context.Roots.push_back(b.get());
  context.ResolveAll();
  for (auto& b : built) into.AddRoot(std::move(b));
}

}  // namespace

void InstallSceneSource(AssetDatabase& db) {
  // The lambda keeps a reference, so the database must outlive the installed source.
  SceneManager::SetSource(SceneSource{[&db](const std::string& path) { return ParseScene(db, path); }, &BuildScene});
}

}  // namespace engine
