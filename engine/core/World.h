#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/InputState.h"
#include "engine/time/Clock.h"

namespace engine {

class Behaviour;
class GameObject;
class SceneManagerState;
class SequenceRunner;

struct EngineOptions {
  uint64_t Seed = 1;
  // Headless runs take in background work (scene loads, navigation-mesh updates) at the very next
  // frame boundary, waiting for it if needed, so that the same seed gives the same run.
  bool Deterministic = true;
  // Whether the platform draws (the render phase runs).
  bool HasScreen = false;
};

// The objects and systems of one running engine, as every engine module reaches them: the clock,
// this frame's input, the application state, the loaded scenes, the systems (physics, navigation,
// rendering, ...) and the lifecycle of behaviours. One world is current at a time.
//
// Why it is its own class: the modules below the composition root (engine/runtime) must reach the
// running engine without depending on everything the engine is composed of. The world is what they
// may know; the Engine in engine/runtime derives from it, owns the sequence scheduler and the random
// numbers, registers the modules' types and runs the frame. Only an Engine makes a world.
class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  const EngineOptions& Options() const { return StartOptions; }
  Clock& GetClock() { return GameClock; }
  SceneManagerState& Scenes() { return *LoadedScenes; }
  ApplicationState& App() { return Application; }
  InputState& GetInput() { return Input; }
  // The runner of timed sequences the engine installed.
  SequenceRunner& Sequences() { return *Scheduler; }

  // The frame loop of the engine that made this world; platforms drive it through these.
  virtual void Step(double frameSeconds) = 0;
  virtual void Redraw() = 0;

  // The system of type T, created on first use.
  template <class T>
  T& Service() {
    if (EngineSystem* known = KnownService(ServiceNumber<T>())) return static_cast<T&>(*known);
    auto it = Services.find(typeid(T));
    EngineSystem* system = it != Services.end() ? it->second.get() : nullptr;
    if (!system) {
      auto owned = std::make_unique<T>();
      system = owned.get();
      AddSystem(typeid(T), std::move(owned));
    }
    RememberService(ServiceNumber<T>(), *system);
    return static_cast<T&>(*system);
  }
  // The system of type T if it exists.
  template <class T>
  T* FindService() {
    if (EngineSystem* known = KnownService(ServiceNumber<T>())) return static_cast<T*>(known);
    auto it = Services.find(typeid(T));
    if (it == Services.end()) return nullptr;
    RememberService(ServiceNumber<T>(), *it->second);
    return static_cast<T*>(it->second.get());
  }

  // Which phase the frame is in; for checks and tests.
  enum class Phase {
    Idle,
    FrameStart,
    Start,
    Physics,
    Update,
    Sequences,
    Advance,
    LateUpdate,
    Render,
    EndOfFrame,
    Removal,
    FrameEnd
  };
  Phase CurrentPhase() const { return ActivePhase; }

  // --- lifecycle plumbing used by GameObject, Behaviour and the scene code ---
  void ObjectEnteredWorld(GameObject& root);
  void BehaviourAdded(Behaviour& b);
  void ActivationChanged(Behaviour& b);
  void BehaviourFreed(Behaviour& b);
  void Destroy(GameObject& object);
  // Removes every object that is marked for destruction now (end of frame, scene unload, shutdown).
  void RemoveDestroyed();
  size_t BehaviourCount() const;

 protected:
  // Becomes the current world until it is destroyed; the one current before comes back then.
  explicit World(EngineOptions options);
  virtual ~World();

  // Makes `world` current and returns the one that was.
  static World* SwapCurrent(World* world);
  void SetSequenceRunner(SequenceRunner& runner) { Scheduler = &runner; }
  void SetPhase(Phase p) { ActivePhase = p; }
  // Calls f on every system in Order(). A system may create another system during its turn.
  template <class F>
  void ForSystems(F&& f) {
    for (size_t i = 0; i < Systems.size(); ++i) f(*Systems[i]);
  }
  // Start of behaviours that have not started and are active.
  void RunStart();
  // Update, or LateUpdate, of every active behaviour.
  void RunUpdate(bool late);
  // Shutdown: the systems hear it, then every scene is unloaded.
  void ShutDownScenes();
  // Shutdown: the systems go, in reverse order of creation, then the scene state.
  void ReleaseSystems();

 private:
  struct RemovalLists;
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  // Service lookups run many times a frame; hashing the type's name each time showed in profiles.
  // Each service type gets a number, the same in every world, and a world keeps its systems by it.
  static std::size_t NextServiceNumber();
  template <class T>
  static std::size_t ServiceNumber() {
    static const std::size_t number = NextServiceNumber();
    return number;
  }
  EngineSystem* KnownService(std::size_t number) const {
    return number < ServicesByNumber.size() ? ServicesByNumber[number] : nullptr;
  }
  void RememberService(std::size_t number, EngineSystem& system);
  void MarkDestroyed(GameObject& object);
  void FreeObject(GameObject& object, RemovalLists& lists);

  EngineOptions StartOptions;
  ApplicationState Application;
  InputState Input;
  Clock GameClock;
  SequenceRunner* Scheduler = nullptr;
  std::unique_ptr<SceneManagerState> LoadedScenes;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> Services;
  std::vector<EngineSystem*> Systems;           // in Order(), then creation order
  std::vector<EngineSystem*> ServicesByNumber;  // null where unknown yet
  // Awoken behaviours in creation order: all of them, those with an Update, those with a LateUpdate
  // (Behaviour::registryIndex numbers the same lists). Null where freed, compacted at frame end.
  enum BehaviourList { ALL, UPDATING, LATE_UPDATING, LIST_COUNT };
  std::vector<Behaviour*> Behaviours[LIST_COUNT];
  // The lowest index freed in each list since its last compaction, SIZE_MAX for none: a frame that
  // freed nothing leaves the lists alone, and one that did renumbers only from there on.
  size_t FirstFreed[LIST_COUNT] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  std::vector<Behaviour*> StartQueue;
  std::vector<Ref<GameObject>> DestroyQueue;
  // Removal's working lists: the batch being freed, the behaviours dying in one tree, the tree's walk.
  struct RemovalLists {
    std::vector<Ref<GameObject>> Batch;
    std::vector<Behaviour*> Dying;
    std::vector<GameObject*> Tree;
  };
  RemovalLists Removals;
  bool Removing = false;
  Phase ActivePhase = Phase::Idle;
  World* Previous = nullptr;
};

// Destroys a scene object (and its children) at the end of the frame. Destroying a destroyed or
// absent object does nothing.
void Destroy(GameObject* object);
void Destroy(const Ref<GameObject>& object);

}  // namespace engine
