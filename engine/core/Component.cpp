/*
 * Finds a component's type name through the installed TypeCatalog, with a static fallback that is
 * safe to return by reference.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeCatalog.h"

namespace engine {

const std::string& Component::TypeName() const {
  static const std::string unknown = "Component";
  const TypeCatalog* catalog = TypeCatalog::Installed();
  return catalog ? catalog->NameOf(*this) : unknown;
}

}  // namespace engine
