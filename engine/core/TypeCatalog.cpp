#include "engine/core/TypeCatalog.h"

#include <atomic>

namespace engine {
namespace {
// Scene files are parsed on a background thread, which names types too.
std::atomic<const TypeCatalog*> installed{nullptr};
}  // namespace

const TypeCatalog* TypeCatalog::Installed() { return installed.load(std::memory_order_acquire); }

void TypeCatalog::Install(const TypeCatalog& catalog) { installed.store(&catalog, std::memory_order_release); }

}  // namespace engine
