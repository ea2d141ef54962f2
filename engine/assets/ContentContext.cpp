/*
 * Turns the references written in a content file into live objects. Readers queue fixups with
 * Defer; once Roots is filled, ResolveAll runs them, and they call FindObject or LoadAsset, which
 * pass "@" references on to the current World's AssetDatabase.
 */
#include "engine/assets/ContentContext.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void ContentContext::Fail(const std::string& field, const std::string& reason) const {
  throw ContentError(FilePath, field, reason);
}

GameObject* ContentContext::FindObject(const std::string& reference, const std::string& field) {
  if (!reference.empty() && reference[0] == '@')
    return &World::Current().Service<AssetDatabase>().LoadTemplate(reference.substr(1), FilePath, field);
  const size_t slash = reference.find('/');
  const std::string head = reference.substr(0, slash);
  // For "Unit/Body" the head is "Unit" and FindChild gets "Body". When several roots share the
  // name, a failed child search moves on to the next.
  for (GameObject* r : Roots) {
    if (r->Name != head) continue;
    GameObject* g = slash == std::string::npos ? r : r->FindChild(reference.substr(slash + 1));
    if (g) return g;
  }
  Fail(field, "no object at \"" + reference + "\" in this file");
}

Object* ContentContext::LoadAsset(const std::string& reference, const std::type_info& type, const std::string& field) {
  if (reference.empty() || reference[0] != '@')
    Fail(field, "an asset reference starts with '@', found \"" + reference + "\"");
  return &World::Current().Service<AssetDatabase>().Load(reference.substr(1), type, FilePath, field);
}

void ContentContext::ResolveAll() {
  // Resolving may load other files, which never add to this context.
  for (size_t i = 0; i < Fixups.size(); ++i) Fixups[i](*this);
  Fixups.clear();
}

}  // namespace engine
