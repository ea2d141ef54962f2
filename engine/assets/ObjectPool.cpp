/*
 * Keeps given-back copies in one list per template, found by the template's address, and hands out
 * the latest one first before making a new one. A copy or template destroyed in the meantime reads
 * as null through its Ref and is skipped or dropped later.
 */
#include "engine/assets/ObjectPool.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"

namespace engine {

const ObjectPool::Kept* ObjectPool::Find(const GameObject& prototype) const {
  const auto it =
      std::find_if(Pooled.begin(), Pooled.end(), [&](const Kept& k) { return k.Prototype.Get() == &prototype; });
  return it == Pooled.end() ? nullptr : &*it;
}

GameObject& ObjectPool::Take(const GameObject& prototype, glm::vec3 position, glm::quat rotation) {
  if (Kept* k = Find(prototype)) {
    while (!k->Idle.empty()) {
      GameObject* copy = k->Idle.back().Get();
      k->Idle.pop_back();
      if (!copy || copy->IsDestroyPending()) continue;
      // The pose is set first, so code that runs on activation sees the new one.
      copy->transform().SetPositionAndRotation(position, rotation);
      copy->SetActive(true);
      return *copy;
    }
  }
  return Instantiate(prototype, position, rotation);
}

void ObjectPool::Give(const GameObject& prototype, GameObject& copy) {
  // The active check also keeps a copy from entering the list twice, which would hand one object
  // to two takers.
  if (!copy.activeSelf() || copy.IsDestroyPending()) return;
  copy.SetActive(false);
  Kept* k = Find(prototype);
  if (!k) {
    std::erase_if(Pooled, [](const Kept& old) { return !old.Prototype; });
    k = &Pooled.emplace_back(Kept{Ref<const GameObject>(prototype), {}});
  }
  k->Idle.emplace_back(copy);
}

std::size_t ObjectPool::Idle(const GameObject& prototype) const {
  const Kept* k = Find(prototype);
  if (!k) return 0;
  return static_cast<std::size_t>(std::count_if(k->Idle.begin(), k->Idle.end(),
                                                [](const Ref<GameObject>& r) { return r && !r->IsDestroyPending(); }));
}

}  // namespace engine
