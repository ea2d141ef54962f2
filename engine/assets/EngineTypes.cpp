#include "engine/assets/EngineTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry::Register<RectTransform>("RectTransform");
}

}  // namespace engine
