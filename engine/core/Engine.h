#pragma once
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "engine/time/Random.h"

namespace engine {

class Behaviour;
class GameObject;
class SequenceScheduler;
class SceneManagerState;

struct EngineOptions {
  uint64_t seed = 1;
  // Headless runs take in background work (scene loads, navigation-mesh updates) at the very next
  // frame boundary, waiting for it if needed, so that the same seed gives the same run.
  bool deterministic = true;
  // Whether the platform draws (the render phase runs).
  bool hasScreen = false;
};

// The engine: one frame loop and the objects it drives. One engine is current at a time (tests make
// one per test); game code reaches it through the static facades (Time, Random, SceneManager, ...).
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame of `frameSeconds` real seconds, in the order documented in Behaviour.h.
  void Step(double frameSeconds);
  // Steps whole frames of `frameSeconds` until `seconds` of game time have passed.
  void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
  // Draws the scene as it stands (platforms with a screen), stepping nothing: no clock, input,
  // behaviours or sequences. A platform that holds its frames (a paused window) shows with it what
  // changed since the last frame, such as the paused veil.
  void Redraw();

  const EngineOptions& Options() const { return options; }
  Clock& GetClock() { return clock; }
  RandomGenerator& GetRandom() { return random; }
  SequenceScheduler& Sequences() { return *scheduler; }
  SceneManagerState& Scenes() { return *scenes; }
  ApplicationState& App() { return app; }
  InputState& GetInput() { return input; }

  // The system of type T, created on first use.
  template <class T>
  T& Service() {
    auto it = services.find(typeid(T));
    if (it != services.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    AddSystem(typeid(T), std::move(owned));
    return ref;
  }
  // The system of type T if it exists.
  template <class T>
  T* FindService() {
    auto it = services.find(typeid(T));
    return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Which phase the frame is in; for checks and tests.
  enum class Phase { Idle, FrameStart, Start, Physics, Update, Sequences, Advance, LateUpdate, Render, EndOfFrame, Removal, FrameEnd };
  Phase CurrentPhase() const { return phase; }

  // --- lifecycle plumbing used by GameObject, Behaviour and the scene code ---
  void ObjectEnteredWorld(GameObject& root);
  void BehaviourAdded(Behaviour& b);
  void ActivationChanged(Behaviour& b);
  void BehaviourFreed(Behaviour& b);
  void Destroy(GameObject& object);
  // Removes every object that is marked for destruction now (end of frame, scene unload, shutdown).
  void RemoveDestroyed();
  size_t BehaviourCount() const;

 private:
  struct RemovalLists;
  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  template <class F>
  void ForSystems(F&& f);
  void RunStart();
  void RunUpdate(bool late);
  void EnsureAwake(GameObject& object);
  void MarkDestroyed(GameObject& object);
  void FreeObject(GameObject& object, RemovalLists& lists);

  EngineOptions options;
  ApplicationState app;
  InputState input;
  Clock clock;
  RandomGenerator random;
  std::unique_ptr<SequenceScheduler> scheduler;
  std::unique_ptr<SceneManagerState> scenes;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> services;
  std::vector<EngineSystem*> systems;  // in Order(), then creation order
  // Awoken behaviours in creation order: all of them, those with an Update, those with a LateUpdate
  // (Behaviour::registryIndex numbers the same lists). Null where freed, compacted at frame end.
  enum BehaviourList { ALL, UPDATING, LATE_UPDATING, LIST_COUNT };
  std::vector<Behaviour*> behaviours[LIST_COUNT];
  std::vector<Behaviour*> startQueue;
  std::vector<Ref<GameObject>> destroyQueue;
  // Removal's working lists: the batch being freed, the behaviours dying in one tree, the tree's walk.
  struct RemovalLists {
    std::vector<Ref<GameObject>> batch;
    std::vector<Behaviour*> dying;
    std::vector<GameObject*> tree;
  };
  RemovalLists removal;
  bool removing = false;
  Phase phase = Phase::Idle;
  Engine* previous = nullptr;
  bool shuttingDown = false;
};

// Destroys a scene object (and its children) at the end of the frame. Destroying a destroyed or
// absent object does nothing.
void Destroy(GameObject* object);
void Destroy(const Ref<GameObject>& object);

}  // namespace engine
