#pragma once

#include "engine/core/Behaviour.h"
#include "engine/nav/NavAgentId.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavMeshPath.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class NavigationSystem;

// Walks its scene object over the world navigation mesh. While enabled and active the component
// has an agent in the navigation system's crowd, added at the object's position (snapped onto
// the mesh when the mesh lies within NavMesh::AGENT_PLACE_DISTANCE, else off the mesh until a
// rebuild puts ground under it); disabling or destroying the object removes it. Every frame,
// after the sequence phase, the crowd moves and the system writes the agent's position to the
// transform and turns the transform towards the way it walks (at most angularSpeed degrees a
// second, about the up axis).
//
// The fields are read when the agent is added (on enable), except `speed`, which follows every
// change from the next frame on. Lengths are world units, times seconds.
//
// Points that are not finite or beyond NAV_WORLD_LIMIT are refused everywhere: an object
// enabled at such a position gets no agent, and calls with such a point answer false and change
// nothing.
class NavMeshAgent : public Behaviour {
 public:
  float Speed = NavAgentParams{}.Speed;                // top speed, units per second, >= 0
  float AngularSpeed = 120.0f;                         // turning, degrees per second, >= 0
  float Acceleration = NavAgentParams{}.Acceleration;  // units per second squared, > 0
  float Radius = NavAgentParams{}.Radius;              // in (0, 1.5]
  float Height = NavAgentParams{}.Height;              // > 0
  // The agent stops once it is this close to the end of its path (a small fixed tolerance
  // when 0).
  float StoppingDistance = NavAgentParams{}.StoppingDistance;

  template <class V>
  void Fields(V& v) {
    v("speed", Speed);
    v("angularSpeed", AngularSpeed);
    v("acceleration", Acceleration);
    v("radius", Radius);
    v("height", Height);
    v("stoppingDistance", StoppingDistance);
  }

  // Sends the agent towards the mesh point nearest `target` (within
  // NavMesh::DESTINATION_SNAP_DISTANCE). False, and nothing changes, when the agent is not on
  // the mesh, its position is under game control, the point is refused, or no mesh lies near.
  bool SetDestination(glm::vec3 target);
  // Drops the destination; the agent stops where it is.
  void ResetPath();
  // Teleports the agent and its object to the mesh point nearest `position` (within
  // NavMesh::AGENT_PLACE_DISTANCE), dropping its destination. False, and nothing changes,
  // when there is no such point.
  bool Warp(glm::vec3 position);
  // A path from the agent's position to `target` over all areas, without moving the agent.
  // Answers whether a path was found (complete or partial); `path` holds it, or PathInvalid
  // and no corners when the agent is not on the mesh or the target is refused.
  bool CalculatePath(glm::vec3 target, NavMeshPath& path) const;
  // How far the agent can walk towards `target` without the corners of the way: the status
  // CalculatePath gives, cheap enough to ask every frame (see NavMesh::AgentPathStatus).
  NavMeshPathStatus PathStatusTo(glm::vec3 target) const;

  bool isOnNavMesh() const;
  // Whether the agent is on its way to a destination; false once it has arrived or stopped.
  bool hasPath() const;
  // World units left along the path; 0 without one (see NavMesh::RemainingDistance).
  float remainingDistance() const;
  // Units per second; zero without an agent.
  glm::vec3 velocity() const;

  // false hands the object's position to the game: the agent stops and stays where it is, and
  // the transform is no longer written. true takes it back from where the game left the
  // object (snapped onto the mesh within NavMesh::AGENT_PLACE_DISTANCE; where there is no
  // mesh, from the agent's own last position).
  bool updatePosition() const { return PositionControl; }
  void SetUpdatePosition(bool value);
  // false leaves the object's rotation to the game.
  bool updateRotation() const { return RotationControl; }
  void SetUpdateRotation(bool value) { RotationControl = value; }

  // The crowd agent behind this component; unset while disabled or refused.
  NavAgentId AgentId() const { return Id; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  NavAgentParams Params() const;

  NavAgentId Id;
  float AppliedSpeed = 0.0f;
  bool PositionControl = true;
  bool RotationControl = true;
};

}  // namespace engine
