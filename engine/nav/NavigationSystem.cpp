#include "engine/nav/NavigationSystem.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/nav/NavTileBake.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Slower than this (units per second) an agent keeps its facing: the velocity of an agent
// settling at its destination points nowhere in particular.
constexpr float FACING_MIN_SPEED = 0.1f;

// `from` turned towards `to` by at most `maxRadians`.
glm::quat TurnTowards(glm::quat from, glm::quat to, float maxRadians) {
  if (!(maxRadians > 0.0f)) return from;
  float cosHalf = glm::dot(from, to);
  if (cosHalf < 0.0f) {
    to = -to;
    cosHalf = -cosHalf;
  }
  const float half = std::acos(std::min(cosHalf, 1.0f));
  const float angle = 2.0f * half;
  if (angle <= maxRadians) return to;
  const float a = maxRadians / angle;
  // glm::slerp(from, to, a), whose dot product is cosHalf again (`to` is on from's side already):
  // its own arithmetic, with the arc cosine it would take again already known.
  if (cosHalf > 1.0f - glm::epsilon<float>()) return glm::slerp(from, to, a);
  return (std::sin((1.0f - a) * half) * from + std::sin(a * half) * to) / std::sin(half);
}

// The world rotation `t.Rotation()` answers, as its world matrix would be worked out for it
// (the parent's rotation times its own), without working out the rest of that matrix: an agent's
// is set again right after.
glm::quat WorldRotationOf(const Transform& t) {
  const Transform* parent = t.Parent();
  return parent ? parent->Rotation() * t.LocalRotation() : t.LocalRotation();
}

// Under Resources/: the bakes of the arenas (NavTileBake).
constexpr const char* BAKED_TILES_FOLDER = "NavTiles";

// The triangles `surface` gives the world's floor, named after it for the build's reports.
void CollectGround(const NavMeshSurface& surface, NavGeometry& into) {
  into.SourceName = ObjectPath(*surface.gameObject()) + ":NavMeshSurface";
  surface.CollectGround(into);
}

bool IsInTheWorld(const Behaviour& behaviour) {
  const GameObject* g = behaviour.gameObject();
  return behaviour.IsActiveAndEnabled() && g->scene() && !g->IsDestroyPending();
}

std::shared_ptr<AsyncOperation> DoneOperation() {
  auto operation = std::make_shared<AsyncOperation>();
  operation->MarkDone();
  return operation;
}

}  // namespace

NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::FrameStart(engine::World& engine) {
  if (Updates.empty()) return;
  if (engine.Options().Deterministic) World.WaitForPendingUpdate();
  World.ApplyPendingUpdate();
  SettleFinished();
}

void NavigationSystem::SettleFinished() {
  std::erase_if(Updates, [](const Pending& update) {
    if (!update.Build->IsDone()) return false;
    update.Done->MarkDone();
    return true;
  });
}

void NavigationSystem::Advance(engine::World& engine) {
  if (Agents.empty()) return;
  for (NavMeshAgent* agent : Agents)
    if (agent->Speed != agent->AppliedSpeed && World.SetSpeed(agent->Id, agent->Speed))
      agent->AppliedSpeed = agent->Speed;
  const float dt = engine.GetClock().DeltaTime;
  if (dt > 0.0f) World.Update(dt);
  MoveTransforms(dt);
}

void NavigationSystem::MoveTransforms(float dt) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Each agent is scattered reads (the component, its transform; the crowd's agents were all just
  // updated): the first two are asked for a few agents ahead.
  const std::size_t count = Agents.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 8 < count) __builtin_prefetch(Agents[i + 8]);
    if (i + 4 < count) __builtin_prefetch(&Agents[i + 4]->transform());
    NavMeshAgent* agent = Agents[i];
    if (!agent->PositionControl) continue;
    const std::optional<NavMesh::Motion> motion = World.MotionOnMesh(agent->Id);
    if (!motion) continue;
    Transform& t = agent->transform();
    const glm::vec3 v = agent->RotationControl ? motion->Velocity : glm::vec3(0.0f);
    const bool turns = agent->RotationControl && !(v.x * v.x + v.z * v.z < FACING_MIN_SPEED * FACING_MIN_SPEED);
    // The rotation is read before the move: the same value, without the world matrix worked out
    // again for the new position.
    const glm::quat rotation = turns ? WorldRotationOf(t) : glm::quat();
    t.SetPosition(motion->Position);
    if (!turns) continue;
    const glm::quat facing = glm::angleAxis(std::atan2(v.x, v.z), up);
    t.SetRotation(TurnTowards(rotation, facing, glm::radians(agent->AngularSpeed) * dt));
  }
}

void NavigationSystem::Shutdown(engine::World&) { ShuttingDown = true; }

bool NavigationSystem::Build(NavMeshSurface& surface) {
  if (ShuttingDown || !IsInTheWorld(surface)) return false;
  TakeBakedTiles();
  return World.Build(Regather(surface));
}

std::shared_ptr<AsyncOperation> NavigationSystem::Update(NavMeshSurface& surface) {
  if (ShuttingDown || !IsInTheWorld(surface)) return DoneOperation();
  TakeBakedTiles();
  return StartUpdate(Regather(surface));
}

void NavigationSystem::TakeBakedTiles() {
  if (BakesTaken) return;
  BakesTaken = true;
  AssetDatabase* assets = engine::World::HasCurrent() ? engine::World::Current().FindService<AssetDatabase>() : nullptr;
  if (!assets) return;
  for (Object* found : assets->LoadAll(BAKED_TILES_FOLDER, typeid(NavTileBake), false))
    if (const auto* bake = dynamic_cast<const NavTileBake*>(found)) World.AddBakedTiles(*bake);
}

std::shared_ptr<AsyncOperation> NavigationSystem::StartUpdate(NavGeometry geometry) {
  Pending update{std::make_shared<AsyncOperation>(), World.UpdateAsync(std::move(geometry))};
  Updates.push_back(update);
  return update.Done;
}

bool NavigationSystem::HoldsGround(const NavMeshSurface& surface) const {
  return std::any_of(Surfaces.begin(), Surfaces.end(), [&](const Ground& g) { return g.Surface == &surface; });
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
  const auto removed = std::erase_if(Surfaces, [&](const Ground& g) { return g.Surface == &surface; });
  if (removed > 0 && !ShuttingDown) StartUpdate(WorldGeometry(Settings));
}

NavGeometry NavigationSystem::Regather(const NavMeshSurface& surface) {
  auto it = std::find_if(Surfaces.begin(), Surfaces.end(), [&](const Ground& g) { return g.Surface == &surface; });
  if (it == Surfaces.end()) {
    Surfaces.push_back(Ground{&surface, {}});
    it = Surfaces.end() - 1;
  }
  it->Triangles.Clear();
  CollectGround(surface, it->Triangles);
  Settings = surface.Settings();
  return WorldGeometry(Settings);
}

NavGeometry NavigationSystem::GeometryFor(const NavMeshSurface& surface) const {
  Ground fresh{&surface, {}};
  CollectGround(surface, fresh.Triangles);
  return WorldGeometry(surface.Settings(), &fresh);
}

NavGeometry NavigationSystem::WorldGeometry(const NavBuildSettings& settings, const Ground* fresh) const {
  NavGeometry geometry;
  geometry.Settings = settings;
  const auto add = [&geometry](const Ground& ground) {
    geometry.AddTriangles(ground.Triangles.Vertices(), ground.Triangles.Indices(), ground.Triangles.Areas());
  };
  bool placed = false;
  for (const Ground& ground : Surfaces) {
    const bool replaced = fresh && ground.Surface == fresh->Surface;
    placed = placed || replaced;
    add(replaced ? *fresh : ground);
  }
  if (fresh && !placed) add(*fresh);
  for (const NavMeshObstacle* obstacle : Obstacles) {
    // A layout destroyed this frame is still here until the frame ends, but no longer counts.
    if (!obstacle->Carve || obstacle->gameObject()->IsDestroyPending()) continue;
    geometry.SourceName = ObjectPath(*obstacle->gameObject()) + ":NavMeshObstacle";
    geometry.AddObstacle(obstacle->WorldBox());
  }
  geometry.SourceName = "world navigation mesh";
  return geometry;
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
  if (std::find(Obstacles.begin(), Obstacles.end(), &obstacle) == Obstacles.end()) Obstacles.push_back(&obstacle);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) { std::erase(Obstacles, &obstacle); }

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
  if (agent.Id.IsSet()) return;
  agent.Id = World.AddAgent(agent.transform().Position(), agent.Params());
  if (!agent.Id.IsSet()) return;
  agent.AppliedSpeed = agent.Speed;
  if (!agent.PositionControl) World.SetUpdatePosition(agent.Id, false);
  Agents.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
  if (!agent.Id.IsSet()) return;
  World.RemoveAgent(agent.Id);
  agent.Id = {};
  std::erase(Agents, &agent);
}

}  // namespace engine
