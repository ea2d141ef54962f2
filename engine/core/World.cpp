#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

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

World::World(EngineOptions opts) : StartOptions(opts) {
  Previous = current;
  current = this;
  LoadedScenes = std::make_unique<SceneManagerState>(*this);
  // Removal's lists have their room from the start, so that the first deaths of a battle, in the
  // middle of it, allocate nothing.
  DestroyQueue.reserve(REMOVAL_ROOM);
  Removals.Batch.reserve(REMOVAL_ROOM);
  Removals.Dying.reserve(REMOVAL_ROOM);
  Removals.Tree.reserve(REMOVAL_ROOM);
  ServicesByNumber.reserve(SERVICE_ROOM);
}

World::~World() { current = Previous; }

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
  Services.emplace(type, std::move(system));
  auto pos = std::upper_bound(Systems.begin(), Systems.end(), raw,
                              [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
  Systems.insert(pos, raw);
}

std::size_t World::NextServiceNumber() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void World::RememberService(std::size_t number, EngineSystem& system) {
  if (number >= ServicesByNumber.size()) ServicesByNumber.resize(number + 1, nullptr);
  ServicesByNumber[number] = &system;
}

void World::ShutDownScenes() {
  for (EngineSystem* s : Systems) s->Shutdown(*this);
  LoadedScenes->UnloadAll();
}

void World::ReleaseSystems() {
  // Systems go in reverse order of creation, while the world is still current.
  while (!Systems.empty()) {
    EngineSystem* last = Systems.back();
    Systems.pop_back();
    std::replace(ServicesByNumber.begin(), ServicesByNumber.end(), last, static_cast<EngineSystem*>(nullptr));
    for (auto it = Services.begin(); it != Services.end(); ++it)
      if (it->second.get() == last) {
        Services.erase(it);
        break;
      }
  }
  LoadedScenes.reset();
}

void World::RunStart() {
  // Behaviours queued while starting (created in a Start) start in this same pass.
  for (size_t i = 0; i < StartQueue.size(); ++i) {
    Behaviour* b = StartQueue[i];
    if (!b) continue;
    b->StartQueued = false;
    if (b->Started || !b->IsActiveAndEnabled() || b->gameObject()->IsDestroyPending()) continue;
    b->Started = true;
    b->Start();
  }
  StartQueue.clear();
}

void World::RunUpdate(bool late) {
  const std::vector<Behaviour*>& list = Behaviours[late ? LATE_UPDATING : UPDATING];
  const size_t count = list.size();
  // The behaviours, their objects and their transforms lie all over the heap, and each update
  // stalls on them: the walk asks for the next ones' lines while the current one runs. A hint only;
  // what runs, and in what order, is the same.
  auto ahead = [&](size_t at) -> Behaviour* { return at < count ? list[at] : nullptr; };
  for (size_t i = 0; i < count; ++i) {
    if (Behaviour* next = ahead(i + 3)) __builtin_prefetch(next);
    if (Behaviour* next = ahead(i + 2); next && next->gameObject()) __builtin_prefetch(next->gameObject());
    if (Behaviour* next = ahead(i + 1); next && next->gameObject())
      __builtin_prefetch(&next->gameObject()->transform());
    Behaviour* b = list[i];
    if (!b || !b->Started || !b->IsEnabled) continue;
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
  for (size_t i = 0; i < root.Attached.size(); ++i)
    if (auto* b = root.Attached[i]->AsBehaviour()) ActivationChanged(*b);
  for (size_t i = 0; i < root.Children.size(); ++i) ObjectEnteredWorld(*root.Children[i]);
}

void World::BehaviourAdded(Behaviour& b) { ActivationChanged(b); }

void World::ActivationChanged(Behaviour& b) {
  GameObject* g = b.gameObject();
  if (!g || !g->scene()) return;
  if (g->activeInHierarchy() && !b.Awoken) {
    b.Awoken = true;
    const bool inList[LIST_COUNT] = {true, b.RunsUpdate, b.RunsLateUpdate};
    for (int l = 0; l < LIST_COUNT; ++l) {
      if (!inList[l]) continue;
      b.RegistryIndex[l] = static_cast<uint32_t>(Behaviours[l].size());
      Behaviours[l].push_back(&b);
    }
    b.Awake();
  }
  const bool shouldRun = b.Awoken && b.IsEnabled && g->activeInHierarchy() && !g->IsDestroyPending();
  if (shouldRun && !b.EnableCalled) {
    b.EnableCalled = true;
    b.OnEnable();
    if (!b.Started && !b.StartQueued && b.EnableCalled) {
      b.StartQueued = true;
      StartQueue.push_back(&b);
    }
  } else if (!shouldRun && b.EnableCalled) {
    b.EnableCalled = false;
    b.OnDisable();
  }
  if (!g->activeInHierarchy() && b.FirstSequence) Scheduler->StopAll(b);
}

void World::BehaviourFreed(Behaviour& b) {
  for (int l = 0; l < LIST_COUNT; ++l) {
    const uint32_t at = b.RegistryIndex[l];
    if (at < Behaviours[l].size() && Behaviours[l][at] == &b) {
      Behaviours[l][at] = nullptr;
      FirstFreed[l] = std::min<size_t>(FirstFreed[l], at);
    }
    b.RegistryIndex[l] = UINT32_MAX;
  }
  if (b.StartQueued)
    for (Behaviour*& q : StartQueue)
      if (q == &b) q = nullptr;
}

size_t World::BehaviourCount() const {
  const std::vector<Behaviour*>& all = Behaviours[ALL];
  return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](Behaviour* b) { return b; }));
}

void World::MarkDestroyed(GameObject& object) {
  object.DestroyPending = true;
  for (auto& c : object.Attached) c->DestroyPending = true;
  for (auto& child : object.Children) MarkDestroyed(*child);
}

void World::Destroy(GameObject& object) {
  if (object.IsDestroyPending()) return;
  MarkDestroyed(object);
  if (DestroyQueue.capacity() < REMOVAL_ROOM) DestroyQueue.reserve(REMOVAL_ROOM);
  DestroyQueue.push_back(Ref<GameObject>(object));
}

void World::FreeObject(GameObject& object, RemovalLists& lists) {
  // Every behaviour below is disabled and told of its destruction before anything is freed, so that
  // OnDestroy can still reach its children and neighbours.
  std::vector<Behaviour*>& dying = lists.Dying;
  std::vector<GameObject*>& stack = lists.Tree;
  // The engine keeps these lists: with room for a unit's tree from the first removal on, the
  // first death of a battle does not grow them object by object.
  if (stack.capacity() < REMOVAL_ROOM) stack.reserve(REMOVAL_ROOM);
  if (dying.capacity() < REMOVAL_ROOM) dying.reserve(REMOVAL_ROOM);
  dying.clear();
  stack.assign(1, &object);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->Attached)
      if (auto* b = c->AsBehaviour()) dying.push_back(b);
    for (auto it = g->Children.rbegin(); it != g->Children.rend(); ++it) stack.push_back(it->get());
  }
  for (Behaviour* b : dying) {
    if (b->EnableCalled) {
      b->EnableCalled = false;
      b->OnDisable();
    }
    if (b->FirstSequence) Scheduler->StopAll(*b);
  }
  for (Behaviour* b : dying)
    if (b->Awoken) b->OnDestroy();

  if (GameObject* parent = object.Parent()) {
    auto& siblings = parent->Children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == &object) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        parent->StructureChanged();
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
  RemovalLists& lists = Removing ? nested : Removals;
  const bool outer = !Removing;
  Removing = true;
  // Objects destroyed by OnDestroy handlers join destroyQueue meanwhile and go in the next batch.
  while (!DestroyQueue.empty()) {
    lists.Batch.swap(DestroyQueue);
    for (const Ref<GameObject>& r : lists.Batch)
      if (GameObject* g = r.Get()) FreeObject(*g, lists);
    lists.Batch.clear();
  }
  if (outer) Removing = false;
  for (int l = 0; l < LIST_COUNT; ++l) {
    std::vector<Behaviour*>& list = Behaviours[l];
    const size_t first = std::exchange(FirstFreed[l], SIZE_MAX);
    if (first >= list.size()) continue;
    list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(), nullptr), list.end());
    for (size_t i = first; i < list.size(); ++i) list[i]->RegistryIndex[l] = static_cast<uint32_t>(i);
  }
}

void Destroy(const Ref<GameObject>& object) { Destroy(object.Get()); }

void Destroy(GameObject* object) {
  if (!object || !World::HasCurrent()) return;
  if (!object->scene()) return;  // templates are owned by the asset database
  World::Current().Destroy(*object);
}

}  // namespace engine
