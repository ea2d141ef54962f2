#include "engine/core/ActionEvent.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void ActionEvent::Invoke() {
  // Bound calls whose target is gone are skipped, as a designer's link to a removed object.
  for (size_t i = 0; i < calls.size(); ++i) {
    Object* target = calls[i].target.Get();
    if (!target) continue;
    int kind = 0;
    if (const TypeRegistry::Method* m = TypeRegistry::FindMethod(*target, calls[i].method, kind)) {
      const MethodArgument argument = calls[i].argument;
      (*m)(*target, argument);
    }
  }
  listeners.Invoke();
}

}  // namespace engine
