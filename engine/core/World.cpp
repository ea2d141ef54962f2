#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/internal/SceneManagerState.h"

namespace engine {
namespace {
World* current = nullptr;
// Objects and behaviours that one removal walks without growing its lists.
constexpr size_t REMOVAL_ROOM = 128;
// Service types a world has room for before its table grows.
constexpr size_t SERVICE_ROOM = 64;
}  // namespace

World::World(EngineOptions opts) : options(opts) {
  previous = current;
  current = this;
  scenes = std::make_unique<SceneManagerState>(*this);
  // Removal's lists have their room from the start, so that the first deaths of a battle, in the
  // middle of it, allocate nothing.
  destroyQueue.reserve(REMOVAL_ROOM);
  removal.batch.reserve(REMOVAL_ROOM);
  removal.dying.reserve(REMOVAL_ROOM);
  removal.tree.reserve(REMOVAL_ROOM);
  servicesByNumber.reserve(SERVICE_ROOM);
}

World::~World() { current = previous; }

World& World::Current() {
  assert(current && "no engine is running");
  return *current;
}

bool World::HasCurrent() { return current != nullptr; }

World* World::SwapCurrent(World* world) {
  World* was = current;
  current = world;
  return was;
}

void World::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  services.emplace(type, std::move(system));
  auto pos = std::upper_bound(systems.begin(), systems.end(), raw,
                              [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
  systems.insert(pos, raw);
}

std::size_t World::NextServiceNumber() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void World::RememberService(std::size_t number, EngineSystem& system) {
  if (number >= servicesByNumber.size()) servicesByNumber.resize(number + 1, nullptr);
  servicesByNumber[number] = &system;
}

void World::ShutDownScenes() {
  for (EngineSystem* s : systems) s->Shutdown(*this);
  scenes->UnloadAll();
}

void World::ReleaseSystems() {
  // Systems go in reverse order of creation, while the world is still current.
  while (!systems.empty()) {
    EngineSystem* last = systems.back();
    systems.pop_back();
    std::replace(servicesByNumber.begin(), servicesByNumber.end(), last, static_cast<EngineSystem*>(nullptr));
    for (auto it = services.begin(); it != services.end(); ++it)
      if (it->second.get() == last) {
        services.erase(it);
        break;
      }
  }
  scenes.reset();
}

void World::RunStart() {
  // Behaviours queued while starting (created in a Start) start in this same pass.
  for (size_t i = 0; i < startQueue.size(); ++i) {
    Behaviour* b = startQueue[i];
    if (!b) continue;
    b->startQueued = false;
    if (b->started || !b->IsActiveAndEnabled() || b->gameObject()->IsDestroyPending()) continue;
    b->started = true;
    b->Start();
  }
  startQueue.clear();
}

void World::RunUpdate(bool late) {
  const std::vector<Behaviour*>& list = behaviours[late ? LATE_UPDATING : UPDATING];
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->started || !b->isEnabled) continue;
    GameObject* g = b->gameObject();
    if (!g->activeInHierarchy() || g->IsDestroyPending()) continue;
    if (late)
      b->LateUpdate();
    else
      b->Update();
  }
}

void World::ObjectEnteredWorld(GameObject& root) {
  if (!root.activeInHierarchy()) return;
  for (size_t i = 0; i < root.components.size(); ++i)
    if (auto* b = root.components[i]->AsBehaviour()) ActivationChanged(*b);
  for (size_t i = 0; i < root.children.size(); ++i) ObjectEnteredWorld(*root.children[i]);
}

void World::BehaviourAdded(Behaviour& b) { ActivationChanged(b); }

void World::ActivationChanged(Behaviour& b) {
  GameObject* g = b.gameObject();
  if (!g || !g->scene()) return;
  if (g->activeInHierarchy() && !b.awoken) {
    b.awoken = true;
    const bool inList[LIST_COUNT] = {true, b.runsUpdate, b.runsLateUpdate};
    for (int l = 0; l < LIST_COUNT; ++l) {
      if (!inList[l]) continue;
      b.registryIndex[l] = static_cast<uint32_t>(behaviours[l].size());
      behaviours[l].push_back(&b);
    }
    b.Awake();
  }
  const bool shouldRun = b.awoken && b.isEnabled && g->activeInHierarchy() && !g->IsDestroyPending();
  if (shouldRun && !b.enableCalled) {
    b.enableCalled = true;
    b.OnEnable();
    if (!b.started && !b.startQueued && b.enableCalled) {
      b.startQueued = true;
      startQueue.push_back(&b);
    }
  } else if (!shouldRun && b.enableCalled) {
    b.enableCalled = false;
    b.OnDisable();
  }
  if (!g->activeInHierarchy() && b.firstSequence) sequences->StopAll(b);
}

void World::BehaviourFreed(Behaviour& b) {
  for (int l = 0; l < LIST_COUNT; ++l) {
    const uint32_t at = b.registryIndex[l];
    if (at < behaviours[l].size() && behaviours[l][at] == &b) behaviours[l][at] = nullptr;
    b.registryIndex[l] = UINT32_MAX;
  }
  if (b.startQueued)
    for (Behaviour*& q : startQueue)
      if (q == &b) q = nullptr;
}

size_t World::BehaviourCount() const {
  const std::vector<Behaviour*>& all = behaviours[ALL];
  return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](Behaviour* b) { return b; }));
}

void World::MarkDestroyed(GameObject& object) {
  object.destroyPending = true;
  for (auto& c : object.components) c->destroyPending = true;
  for (auto& child : object.children) MarkDestroyed(*child);
}

void World::Destroy(GameObject& object) {
  if (object.IsDestroyPending()) return;
  MarkDestroyed(object);
  if (destroyQueue.capacity() < REMOVAL_ROOM) destroyQueue.reserve(REMOVAL_ROOM);
  destroyQueue.push_back(Ref<GameObject>(object));
}

void World::FreeObject(GameObject& object, RemovalLists& lists) {
  // Every behaviour below is disabled and told of its destruction before anything is freed, so that
  // OnDestroy can still reach its children and neighbours.
  std::vector<Behaviour*>& dying = lists.dying;
  std::vector<GameObject*>& stack = lists.tree;
  // The engine keeps these lists: with room for a unit's tree from the first removal on, the
  // first death of a battle does not grow them object by object.
  if (stack.capacity() < REMOVAL_ROOM) stack.reserve(REMOVAL_ROOM);
  if (dying.capacity() < REMOVAL_ROOM) dying.reserve(REMOVAL_ROOM);
  dying.clear();
  stack.assign(1, &object);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->components)
      if (auto* b = c->AsBehaviour()) dying.push_back(b);
    for (auto it = g->children.rbegin(); it != g->children.rend(); ++it) stack.push_back(it->get());
  }
  for (Behaviour* b : dying) {
    if (b->enableCalled) {
      b->enableCalled = false;
      b->OnDisable();
    }
    if (b->firstSequence) sequences->StopAll(*b);
  }
  for (Behaviour* b : dying)
    if (b->awoken) b->OnDestroy();

  if (GameObject* parent = object.Parent()) {
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == &object) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        owned.reset();
        return;
      }
  } else if (Scene* s = object.scene()) {
    std::unique_ptr<GameObject> owned = s->TakeRoot(object);
    owned.reset();
  }
}

void World::RemoveDestroyed() {
  // The engine's own lists serve the removal at the end of each frame, so that freeing objects
  // allocates nothing for it; a removal started from inside a handler of another (a scene unloaded
  // in OnDestroy) works on lists of its own.
  RemovalLists nested;
  RemovalLists& lists = removing ? nested : removal;
  const bool outer = !removing;
  removing = true;
  // Objects destroyed by OnDestroy handlers join destroyQueue meanwhile and go in the next batch.
  while (!destroyQueue.empty()) {
    lists.batch.swap(destroyQueue);
    for (const Ref<GameObject>& r : lists.batch)
      if (GameObject* g = r.Get()) FreeObject(*g, lists);
    lists.batch.clear();
  }
  if (outer) removing = false;
  for (int l = 0; l < LIST_COUNT; ++l) {
    std::vector<Behaviour*>& list = behaviours[l];
    if (std::find(list.begin(), list.end(), nullptr) == list.end()) continue;
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->registryIndex[l] = static_cast<uint32_t>(i);
  }
}

void Destroy(const Ref<GameObject>& object) { Destroy(object.Get()); }

void Destroy(GameObject* object) {
  if (!object || !World::HasCurrent()) return;
  if (!object->scene()) return;  // templates are owned by the asset database
  World::Current().Destroy(*object);
}

}  // namespace engine
