/*
 * Forwards a scene component's calls to the crowd agent it owns in the world's navigation mesh.
 * Enabling asks the navigation system for an agent and disabling gives it back; in between, each
 * query or command looks the mesh up again through the agent id and keeps no pointer. With no
 * agent, commands do nothing or answer false, and queries answer zero, false or PathInvalid.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

// The world mesh while an agent of it exists: agents are added only through the system.
NavMesh* WorldMesh(NavAgentId id) {
  // The id is tested first, so a component without an agent never touches the current world.
  if (!id.IsSet() || !World::HasCurrent()) return nullptr;
  NavigationSystem* system = World::Current().FindService<NavigationSystem>();
  return system ? &system->Mesh() : nullptr;
}

NavMeshPathStatus StatusOf(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete:
      return NavMeshPathStatus::PathComplete;
    case NavPathStatus::Partial:
      return NavMeshPathStatus::PathPartial;
    case NavPathStatus::Invalid:
      break;
  }
  return NavMeshPathStatus::PathInvalid;
}

}  // namespace

NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams params;
  params.Radius = Radius;
  params.Height = Height;
  params.Speed = Speed;
  params.Acceleration = Acceleration;
  params.StoppingDistance = StoppingDistance;
  return params;
}

void NavMeshAgent::OnEnable() { World::Current().Service<NavigationSystem>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
  if (auto* system = World::Current().FindService<NavigationSystem>()) system->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
  NavMesh* mesh = WorldMesh(Id);
  return mesh && mesh->SetDestination(Id, target);
}

void NavMeshAgent::ResetPath() {
  if (NavMesh* mesh = WorldMesh(Id)) mesh->Stop(Id);
}

bool NavMeshAgent::Warp(glm::vec3 position) {
  NavMesh* mesh = WorldMesh(Id);
  if (!mesh || !mesh->Warp(Id, position)) return false;
  // Copies the snapped mesh point, not the requested one, so object and agent agree. While the
  // game controls the position, only the agent moves.
  if (PositionControl) transform().SetPosition(*mesh->Position(Id));
  return true;
}

bool NavMeshAgent::CalculatePath(glm::vec3 target, NavMeshPath& path) const {
  path.ClearCorners();
  NavMesh* mesh = WorldMesh(Id);
  if (!mesh || !mesh->IsOnNavMesh(Id)) return false;
  path.Status = StatusOf(mesh->CalculatePath(*mesh->Position(Id), target, path.Corners));
  return path.Status != NavMeshPathStatus::PathInvalid;
}

NavMeshPathStatus NavMeshAgent::PathStatusTo(glm::vec3 target) const {
  NavMesh* mesh = WorldMesh(Id);
  return mesh ? StatusOf(mesh->AgentPathStatus(Id, target)) : NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::isOnNavMesh() const {
  NavMesh* mesh = WorldMesh(Id);
  return mesh && mesh->IsOnNavMesh(Id);
}

bool NavMeshAgent::hasPath() const {
  NavMesh* mesh = WorldMesh(Id);
  return mesh && mesh->HasDestination(Id);
}

float NavMeshAgent::remainingDistance() const {
  NavMesh* mesh = WorldMesh(Id);
  return mesh ? mesh->RemainingDistance(Id).value_or(0.0f) : 0.0f;
}

glm::vec3 NavMeshAgent::velocity() const {
  NavMesh* mesh = WorldMesh(Id);
  return mesh ? mesh->Velocity(Id).value_or(glm::vec3(0.0f)) : glm::vec3(0.0f);
}

void NavMeshAgent::SetUpdatePosition(bool value) {
  // Without this return, a repeated true would reach the Warp below and drop the agent's
  // destination.
  if (value == PositionControl) return;
  PositionControl = value;
  NavMesh* mesh = WorldMesh(Id);
  if (!mesh) return;
  mesh->SetUpdatePosition(Id, value);
  // Must follow the handover, which puts the agent back where it last stood. If the object has no
  // mesh nearby, Warp changes nothing and the agent resumes from that spot.
  if (value) mesh->Warp(Id, transform().Position());
}

}  // namespace engine
