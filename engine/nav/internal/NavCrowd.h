#pragma once

// Internal to engine/nav: the agents of a NavMesh, on a dtCrowd.

#include "engine/core/SlotMap.h"
#include "engine/nav/NavAgentId.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavCrowdSettings.h"
#include "engine/nav/internal/NavClosestPoly.h"
#include "engine/nav/internal/NavSnapCache.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;

namespace engine {

// Why one wrapper sits over dtCrowd: Detour names agents by pool index and has no notion of
// arriving, of a stale handle, or of handing an agent's position to the game. The wrapper adds
// generations to indices, drops a destination once the agent is there, keeps the game's
// position control in its own flag, and re-places every agent when the mesh's tile changes.
class NavCrowd {
 public:
  // `query` must work on `mesh` and outlive the crowd.
  NavCrowd(dtNavMesh& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter, const NavCrowdSettings& settings);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  NavAgentId Add(glm::vec3 position, const NavAgentParams& params);
  bool Remove(NavAgentId id);
  bool IsValid(NavAgentId id) const;
  int Count() const { return static_cast<int>(Slots.LiveCount()); }

  bool SetDestination(NavAgentId id, glm::vec3 destination);
  bool SetSpeed(NavAgentId id, float speed);
  bool Warp(NavAgentId id, glm::vec3 position);
  bool SetUpdatePosition(NavAgentId id, bool update);
  bool Stop(NavAgentId id);

  bool IsOnNavMesh(NavAgentId id) const;
  bool HasDestination(NavAgentId id) const;
  std::optional<glm::vec3> Position(NavAgentId id) const;
  // The polygon the agent walks on (a dtPolyRef); 0 when it is not on the mesh.
  unsigned int PolyUnder(NavAgentId id) const;
  std::optional<glm::vec3> Velocity(NavAgentId id) const;
  // IsOnNavMesh, and then the position and velocity, with one look-up.
  bool MotionOnMesh(NavAgentId id, glm::vec3& position, glm::vec3& velocity) const;
  std::optional<float> RemainingDistance(NavAgentId id) const;

  // The mesh point nearest `point` within `radius` (NavClosestPoly over every area), or none. The
  // last answers are kept until the mesh changes: a crowd walking to a few goals asks about the
  // same points many times a frame, for its destinations and for the ways there.
  std::optional<NavPolyPoint> Snap(glm::vec3 point, float radius);

  // Answers the wall-clock seconds DetourCrowd's own update took.
  double Update(float dt);
  // Call after the mesh's tile was replaced: every polygon reference the agents held is gone.
  void PlaceAgainAfterRebuild();

 private:
  struct Slot {
    bool UpdatePosition = true;
    bool Moving = false;
    float StoppingDistance = 0.0f;
    glm::vec3 RequestedDestination{0.0f};
  };

  dtCrowdAgent* Agent(NavAgentId id);
  const dtCrowdAgent* Agent(NavAgentId id) const;
  bool IsWalking(const dtCrowdAgent& agent) const;
  // Query.isValidPolyRef(ref, &Filter), answered from KnownPolys when this ref was found valid since
  // the tile last changed: a reference stays valid until then (the filter and the polygons' flags
  // never change; a new tile's references carry a new salt), and agents ask about the polygons
  // under them several times a frame.
  bool IsUsablePoly(unsigned int ref) const;
  // Sizes KnownPolys for the mesh's tile as it is now, all unknown.
  void ForgetKnownPolys();
  // Whether `point` lies within the agent's arrival reach of where it stands.
  bool StandsAt(const dtCrowdAgent& agent, const Slot& slot, glm::vec3 point) const;
  void PlaceOn(int index, unsigned int ref, glm::vec3 point);
  // An agent without a destination stands: it gives way only when pushed, and the crowd's
  // dearest step, sampling velocities around its neighbours, is left out for it.
  void SetAvoiding(int index, bool avoid);
  // Drops the destination; the agent slows to a stop.
  void Rest(int index);
  // Drops the destination and stops the agent at once.
  void Halt(int index);
  bool RequestTarget(int index, glm::vec3 destination);
  void CheckArrivals();

  // A crowd with room for `room` agents and our steering settings, or null.
  dtCrowd* MakeCrowd(int room) const;
  // Moves every agent of a full crowd into one with twice the room; false at the settings' most.
  bool Grow();
  static void CopyAgent(const dtCrowdAgent& from, dtCrowdAgent& to);

  dtCrowd* Crowd = nullptr;
  dtNavMesh& Mesh;
  dtNavMeshQuery& Query;
  const dtQueryFilter& Filter;
  int MaxAgents;
  float MaxAgentRadius;
  // By the crowd's own agent index, which the crowd chooses.
  SlotMap<Slot> Slots;
  NavSnapCache Snaps;  // cleared once the mesh under the crowd changes
  // By polygon index in the tile: the reference last found valid there, or 0.
  mutable std::vector<unsigned int> KnownPolys;
};

}  // namespace engine
