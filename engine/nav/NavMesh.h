#pragma once

#include "engine/nav/NavAgentId.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavBuildOperation.h"
#include "engine/nav/NavCrowdSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavPath.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class NavTileBake;

// A navigation mesh with its queries and its crowd of agents.
//
// The mesh is one tile that every build replaces in place, so queries and agents live across
// rebuilds: agent ids stay valid, and agents that were walking replan on the new mesh.
// Everything here runs on the main thread except the builds started by UpdateAsync, which run
// on worker threads and are swapped in by ApplyPendingUpdate.
//
// Points handed in must be finite and within NAV_WORLD_LIMIT; other points are refused
// (queries answer none or Invalid, agent calls answer false or an unset id).
class NavMesh {
 public:
  explicit NavMesh(const NavCrowdSettings& crowd = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Whether the mesh holds at least one walkable polygon.
  bool HasData() const;

  // Builds on the calling thread and swaps the result in at once; a pending asynchronous
  // update is superseded. Answers true when the mesh now holds this geometry's result, which
  // is empty (HasData false) for empty or unwalkable geometry; false when the build was
  // refused (reported on stderr), the mesh then keeps what it had.
  bool Build(const NavGeometry& geometry);

  // Starts building on a worker thread. The newest update wins: an update still pending
  // becomes Superseded. Nothing changes until ApplyPendingUpdate.
  std::shared_ptr<NavBuildOperation> UpdateAsync(NavGeometry geometry);
  // Blocks until the newest pending update has finished building; answers whether it is
  // ready to apply. For deterministic runs that apply at the very next frame boundary.
  bool WaitForPendingUpdate();
  // Call at a frame boundary, between crowd updates. Swaps in the newest update if it is
  // ready and answers whether it did. Agents are placed again on the new mesh: one whose
  // ground is gone moves to the nearest mesh point within AGENT_RELOCATE_DISTANCE, or leaves
  // the mesh (IsOnNavMesh false) when there is none; agents that had a destination replan
  // towards it.
  bool ApplyPendingUpdate();
  // Builds (Build and UpdateAsync) answered by a tile kept from an earlier build of exactly the
  // same geometry, and builds that ran Recast. Arenas that come back are built once.
  std::uint64_t ReusedBuilds() const;
  std::uint64_t FreshBuilds() const;
  // Takes the tiles of a bake: a later Build or UpdateAsync of exactly an entry's input swaps in
  // its tile, without Recast and without a worker. Throws ContentError (the bake's path and the
  // entry) when a key or tile is not base64 or a tile is not Detour tile data of this build.
  void AddBakedTiles(const NavTileBake& bake);
  // Builds answered by a baked tile.
  std::uint64_t BakedBuilds() const;

  // The closest mesh point within the sphere of radius `maxDistance` around `point`, on
  // polygons whose area is in `areaMask`; none if there is no such point, the point is
  // refused, or `maxDistance` is negative or not finite.
  std::optional<glm::vec3> SampleClosest(glm::vec3 point, float maxDistance,
                                         std::uint64_t areaMask = NAV_ALL_AREAS) const;

  // A path over all areas. The start must lie within PATH_START_SNAP_DISTANCE of the mesh
  // and the end within PATH_END_SNAP_DISTANCE, else the path is Invalid.
  NavPath CalculatePath(glm::vec3 from, glm::vec3 to) const;
  // The same into `corners` (replaced; its room is kept, so a path asked for every frame
  // allocates nothing once it has grown), answering the status.
  NavPathStatus CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const;
  static constexpr float PathStartSnapDistance = 2.0f;
  // How far the agent can walk towards the mesh point nearest `to` (within
  // PATH_END_SNAP_DISTANCE): Complete all the way, Partial when only part of the way or when that
  // point lies away from `to`, Invalid when the agent is not on the mesh or no mesh lies near
  // `to`. The answer for the polygon the agent stands on and the one the way ends on is kept
  // until the mesh changes: a unit asking about its goal every frame pays a lookup.
  NavPathStatus AgentPathStatus(NavAgentId id, glm::vec3 to) const;
  static constexpr float PathEndSnapDistance = 10.0f;

  // Adds an agent at the mesh point nearest to `position` (within AGENT_PLACE_DISTANCE).
  // Answers an unset id when the crowd is full or the input is refused. An agent added away
  // from the mesh exists but is not on it (IsOnNavMesh false) until a rebuild puts ground
  // under it or it is warped.
  NavAgentId AddAgent(glm::vec3 position, const NavAgentParams& params = {});
  static constexpr float AgentPlaceDistance = 2.0f;
  // After a rebuild, an agent whose ground is gone (an obstacle now stands on it) moves to
  // the nearest mesh point within this distance.
  static constexpr float AgentRelocateDistance = 5.0f;
  bool RemoveAgent(NavAgentId id);
  // Whether `id` names a live agent of this mesh.
  bool IsValid(NavAgentId id) const;
  int AgentCount() const;

  // Sends the agent to the mesh point nearest `destination` (within
  // DESTINATION_SNAP_DISTANCE). False, and nothing changes, when the agent is not on the
  // mesh, its position is under game control, or no mesh lies near the destination.
  bool SetDestination(NavAgentId id, glm::vec3 destination);
  static constexpr float DestinationSnapDistance = 10.0f;
  // Top speed in units per second, >= 0.
  bool SetSpeed(NavAgentId id, float speed);
  // Teleports to the mesh point nearest `position` (within AGENT_PLACE_DISTANCE): the
  // destination and velocity are dropped. False, and nothing changes, when there is none.
  bool Warp(NavAgentId id, glm::vec3 position);
  // false hands the agent's position to the game: the agent stops and stays where it is
  // (other agents may still steer around it) until it is warped or handed back. true hands
  // it back and puts it on the mesh where it stands; answers false when there is no mesh
  // there (the agent is then not on the mesh, as after AddAgent off the mesh).
  bool SetUpdatePosition(NavAgentId id, bool update);
  // Drops the destination and stops at once.
  bool Stop(NavAgentId id);

  bool IsOnNavMesh(NavAgentId id) const;
  // Whether the agent is still on its way to a destination; false once it has arrived
  // (within its stopping distance, or ARRIVE_TOLERANCE, of the end of its path) or stopped.
  // Steering keeps an agent's body off the mesh border, so a path end within a radius of the
  // border counts as reached that much sooner. A destination that cannot be reached is
  // dropped when the agent gets to the end of the partial path.
  bool HasDestination(NavAgentId id) const;
  static constexpr float ArriveTolerance = 0.1f;
  // World position on the mesh (or where the game left it); none for an unknown id.
  std::optional<glm::vec3> Position(NavAgentId id) const;
  // Units per second; none for an unknown id.
  std::optional<glm::vec3> Velocity(NavAgentId id) const;
  // Position and velocity of an agent on the mesh, found with one look-up: none when the id is
  // unknown or the agent is not on the mesh (IsOnNavMesh false).
  struct Motion {
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
  };
  std::optional<Motion> MotionOnMesh(NavAgentId id) const;
  // World units along the agent's path to the end of it (the destination, or the reachable
  // point nearest to it); 0 when it has no destination or is not on the mesh; none for an
  // unknown id. Before the crowd has planned a new destination (the next Update), the straight
  // distance to it.
  std::optional<float> RemainingDistance(NavAgentId id) const;

  // Advances every agent by `dt` seconds. A step longer than MAX_SUBSTEP is cut into equal
  // substeps; at most MAX_UPDATE seconds are simulated per call. Refuses (false) a
  // non-finite or non-positive step.
  bool Update(float dt);
  static constexpr float MaxSubstep = 0.1f;
  static constexpr float MaxUpdate = 2.0f;
  // Wall-clock seconds the last Update spent in the crowd's own update (DetourCrowd's steering
  // and moving of every agent), for measuring what the rest of a frame costs beside it.
  double LastCrowdSeconds() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> Self;
};

}  // namespace engine
