/*
 * Reaches the transform through the owning object, so owner must be set before transform() is
 * called.
 */
#include "engine/core/Component.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner->transform(); }

const std::string& Component::TypeName() const { return TypeRegistry::NameOf(*this); }

}  // namespace engine
