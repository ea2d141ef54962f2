#include "engine/core/ActionEvent.h"

#include "engine/core/TypeCatalog.h"

namespace engine {

void ActionEvent::Invoke() {
  // Bound calls whose target is gone are skipped, as a designer's link to a removed object.
  for (size_t i = 0; i < Calls.size(); ++i) {
    Object* target = Calls[i].Target.Get();
    if (!target) continue;
    int kind = 0;
    const TypeCatalog* catalog = TypeCatalog::Installed();
    if (const TypeCatalog::Method* m = catalog ? catalog->FindMethod(*target, Calls[i].Method, kind) : nullptr) {
      const MethodArgument argument = Calls[i].Argument;
      (*m)(*target, argument);
    }
  }
  Listeners.Invoke();
}

}  // namespace engine
