#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

// The world mesh while an agent of it exists: agents are added only through the system.
NavMesh* WorldMesh(NavAgentId id) {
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
  params.Radius = radius;
  params.Height = height;
  params.Speed = speed;
  params.Acceleration = acceleration;
  params.StoppingDistance = stoppingDistance;
  return params;
}

void NavMeshAgent::OnEnable() { World::Current().Service<NavigationSystem>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
  if (auto* system = World::Current().FindService<NavigationSystem>()) system->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
  NavMesh* mesh = WorldMesh(id);
  return mesh && mesh->SetDestination(id, target);
}

void NavMeshAgent::ResetPath() {
  if (NavMesh* mesh = WorldMesh(id)) mesh->Stop(id);
}

bool NavMeshAgent::Warp(glm::vec3 position) {
  NavMesh* mesh = WorldMesh(id);
  if (!mesh || !mesh->Warp(id, position)) return false;
  if (positionControl) transform().SetPosition(*mesh->Position(id));
  return true;
}

bool NavMeshAgent::CalculatePath(glm::vec3 target, NavMeshPath& path) const {
  path.ClearCorners();
  NavMesh* mesh = WorldMesh(id);
  if (!mesh || !mesh->IsOnNavMesh(id)) return false;
  path.status = StatusOf(mesh->CalculatePath(*mesh->Position(id), target, path.corners));
  return path.status != NavMeshPathStatus::PathInvalid;
}

NavMeshPathStatus NavMeshAgent::PathStatusTo(glm::vec3 target) const {
  NavMesh* mesh = WorldMesh(id);
  return mesh ? StatusOf(mesh->AgentPathStatus(id, target)) : NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::isOnNavMesh() const {
  NavMesh* mesh = WorldMesh(id);
  return mesh && mesh->IsOnNavMesh(id);
}

bool NavMeshAgent::hasPath() const {
  NavMesh* mesh = WorldMesh(id);
  return mesh && mesh->HasDestination(id);
}

float NavMeshAgent::remainingDistance() const {
  NavMesh* mesh = WorldMesh(id);
  return mesh ? mesh->RemainingDistance(id).value_or(0.0f) : 0.0f;
}

glm::vec3 NavMeshAgent::velocity() const {
  NavMesh* mesh = WorldMesh(id);
  return mesh ? mesh->Velocity(id).value_or(glm::vec3(0.0f)) : glm::vec3(0.0f);
}

void NavMeshAgent::SetUpdatePosition(bool value) {
  if (value == positionControl) return;
  positionControl = value;
  NavMesh* mesh = WorldMesh(id);
  if (!mesh) return;
  mesh->SetUpdatePosition(id, value);
  if (value) mesh->Warp(id, transform().Position());
}

}  // namespace engine
