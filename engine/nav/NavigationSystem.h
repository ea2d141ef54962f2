#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

#include <memory>
#include <vector>

namespace engine {

class AsyncOperation;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

// The navigation of the running world: one NavMesh for every scene, the surfaces whose ground
// it holds, the carving obstacles and the agents (see NavMeshSurface, NavMeshObstacle and
// NavMeshAgent, which register themselves while enabled).
//
// The first build or update of a world takes in every bake under Resources/NavTiles/ (see
// NavTileBake), read through the world's asset database: an arena and obstacle layout that was
// baked costs no Recast build at its level start.
//
// In the frame: FrameStart swaps in a finished background update (in deterministic engines it
// waits for the newest one first) and marks the operations that are over done; Advance moves
// the crowd by the frame's game time, then writes each agent's position and facing to its
// transform.
class NavigationSystem : public EngineSystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  void FrameStart(engine::World& engine) override;
  void Advance(engine::World& engine) override;
  void Shutdown(engine::World& engine) override;

  NavMesh& Mesh() { return World; }
  const NavMesh& Mesh() const { return World; }

  // The surface operations behind NavMeshSurface::BuildNavMesh and UpdateNavMesh.
  bool Build(NavMeshSurface& surface);
  std::shared_ptr<AsyncOperation> Update(NavMeshSurface& surface);
  bool HoldsGround(const NavMeshSurface& surface) const;
  // The input a build or update of `surface` would hand the world mesh now (its ground gathered
  // again, the other surfaces' ground as they last gave it, the carving obstacles), without
  // building or changing anything.
  NavGeometry GeometryFor(const NavMeshSurface& surface) const;
  // Takes the surface's ground out of the world mesh, through an update.
  void RemoveSurface(NavMeshSurface& surface);

  void AddObstacle(NavMeshObstacle& obstacle);
  void RemoveObstacle(NavMeshObstacle& obstacle);
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);

 private:
  struct Ground {
    const NavMeshSurface* Surface = nullptr;
    NavGeometry Triangles;
  };
  struct Pending {
    std::shared_ptr<AsyncOperation> Done;
    std::shared_ptr<NavBuildOperation> Build;
  };

  // Gathers `surface`'s ground again (keeping its place in the list) and answers the whole
  // world's geometry with its settings.
  NavGeometry Regather(const NavMeshSurface& surface);
  // The world's geometry with `settings`; `fresh` stands in for the ground its surface holds (or
  // comes last when that surface holds none).
  NavGeometry WorldGeometry(const NavBuildSettings& settings, const Ground* fresh = nullptr) const;
  void TakeBakedTiles();
  std::shared_ptr<AsyncOperation> StartUpdate(NavGeometry geometry);
  void SettleFinished();
  void MoveTransforms(float dt);

  NavMesh World;
  NavBuildSettings Settings;
  std::vector<Ground> Surfaces;
  std::vector<NavMeshObstacle*> Obstacles;
  std::vector<NavMeshAgent*> Agents;
  std::vector<Pending> Updates;
  bool ShuttingDown = false;
  bool BakesTaken = false;
};

}  // namespace engine
