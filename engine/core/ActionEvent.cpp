#include "engine/core/ActionEvent.h"

#include "engine/core/TypeCatalog.h"

namespace engine {

void ActionEvent::Invoke() {
  // Bound calls whose target is gone are skipped, as a designer's link to a removed object.
  for (size_t i = 0; i < calls.size(); ++i) {
    Object* target = calls[i].target.Get();
    if (!target) continue;
    int kind = 0;
    const TypeCatalog* catalog = TypeCatalog::Installed();
    if (const TypeCatalog::Method* m = catalog ? catalog->FindMethod(*target, calls[i].method, kind) : nullptr) {
      const MethodArgument argument = calls[i].argument;
      (*m)(*target, argument);
    }
  }
  listeners.Invoke();
}

}  // namespace engine
