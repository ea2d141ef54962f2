#include "engine/nav/internal/NavCrowd.h"

#include "engine/base/Report.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavClosestPoly.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <sstream>
#include <type_traits>

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int),
              "polygon references cross the internal header as unsigned int");

namespace {

// Steering looks this many radii around an agent for neighbours and walls (3.2 for a unit of
// radius 0.4): two units walking head-on still step aside in time, the crowd keeps only the six
// nearest neighbours anyway, and a wider look costs wall segments and grid cells every frame.
constexpr float COLLISION_QUERY_RADII = 8.0f;
// A new destination this close to the current one slides the path's end instead of planning
// again, so that chasing a moving target every frame stays cheap.
constexpr float RETARGET_DISTANCE = 1.0f;
// A destination this close to the current one is the same destination.
constexpr float SAME_DESTINATION = 1e-3f;
// Seconds ahead that steering looks for collisions. Detour's default (2.5 s) makes an agent
// crawl for the last few metres towards a wall; 1.5 s still lets agents walking head-on
// step aside in time.
constexpr float AVOIDANCE_HORIZON = 1.5f;
// A rebuild that moves an agent less than this (the new floor's height, a nudge) is no teleport.
constexpr float RELOCATION_KEEPS_SPEED = 0.5f;
// Sanity bounds for agent parameters; beyond them a caller has mixed up units.
constexpr float MAX_AGENT_SPEED = 1000.0f;
constexpr float MAX_AGENT_ACCELERATION = 10000.0f;
constexpr float MAX_AGENT_HEIGHT = 1000.0f;
// Turning points followed when measuring the way left to a destination.
constexpr int REMAINING_CORNERS = 64;
// Room for this many agents at first; a full crowd doubles its room, up to the settings' most.
// Detour walks every slot of its pool several times a frame, agents or not, so a pool sized to
// the battle rather than to the most allowed keeps those walks short.
constexpr int FIRST_ROOM = 64;

glm::vec3 ToVec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

void Copy(float* dst, glm::vec3 v) {
  dst[0] = v.x;
  dst[1] = v.y;
  dst[2] = v.z;
}

bool FiniteIn(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

std::string CheckParams(const NavAgentParams& p, float maxRadius) {
  if (!std::isfinite(p.Radius) || p.Radius <= 0.0f || p.Radius > maxRadius)
    return "Radius must be in (0, " + std::to_string(maxRadius) + "]";
  if (!std::isfinite(p.Height) || p.Height <= 0.0f || p.Height > MAX_AGENT_HEIGHT)
    return "Height must be a finite number > 0";
  if (!FiniteIn(p.Speed, 0.0f, MAX_AGENT_SPEED)) return "Speed must be finite and >= 0";
  if (!std::isfinite(p.Acceleration) || p.Acceleration <= 0.0f || p.Acceleration > MAX_AGENT_ACCELERATION)
    return "Acceleration must be a finite number > 0";
  if (!FiniteIn(p.StoppingDistance, 0.0f, NAV_WORLD_LIMIT)) return "StoppingDistance must be finite and >= 0";
  if (!FiniteIn(p.SeparationWeight, 0.0f, 1000.0f)) return "SeparationWeight must be finite and >= 0";
  return {};
}

}  // namespace

NavCrowd::NavCrowd(dtNavMesh& mesh, dtNavMeshQuery& query, const dtQueryFilter& filter,
                   const NavCrowdSettings& settings)
    : Mesh(mesh), Query(query), Filter(filter), MaxAgents(settings.MaxAgents), MaxAgentRadius(settings.MaxAgentRadius) {
  Crowd = MakeCrowd(std::min(MaxAgents, FIRST_ROOM));
  if (!Crowd) {
    ReportLine() << "nav: the crowd of " << settings.MaxAgents << " agents could not be made; agents are refused";
    return;
  }
  Slots.Reserve(static_cast<std::uint32_t>(Crowd->getAgentCount()));
}

dtCrowd* NavCrowd::MakeCrowd(int room) const {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(room, MaxAgentRadius, &Mesh)) {
    dtFreeCrowd(crowd);
    return nullptr;
  }
  // Low quality of the velocity sampler (five directions, one ring, no refinement): six
  // velocities tried per walking agent and frame instead of twenty-two, and units still step
  // round each other and the obstacles. Keep the directions odd: Detour's pattern for an even
  // number leaves one sample unset, and the crowd's moves then vary from run to run.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 1;
  avoidance.adaptiveDepth = 1;
  avoidance.horizTime = AVOIDANCE_HORIZON;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  return crowd;
}

bool NavCrowd::Grow() {
  const int room = Crowd->getAgentCount();
  if (room >= MaxAgents) return false;
  dtCrowd* bigger = MakeCrowd(static_cast<int>(std::min<long>(2L * room, MaxAgents)));
  if (!bigger) return false;
  // A full crowd has every slot taken, so each agent lands on its own index in the new one.
  for (int i = 0; i < room; ++i) {
    const dtCrowdAgent& from = *Crowd->getAgent(i);
    if (bigger->addAgent(from.npos, &from.params) != i) {
      dtFreeCrowd(bigger);
      return false;
    }
    CopyAgent(from, *bigger->getEditableAgent(i));
  }
  dtFreeCrowd(Crowd);
  Crowd = bigger;
  Slots.Reserve(static_cast<std::uint32_t>(Crowd->getAgentCount()));
  return true;
}

void NavCrowd::CopyAgent(const dtCrowdAgent& from, dtCrowdAgent& to) {
  to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
  if (from.corridor.getPathCount() > 0)
    to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
  to.active = from.active;
  to.state = from.state;
  to.partial = from.partial;
  // Detour keeps the wall segments' holder uncopyable, though it holds only numbers: copied byte
  // for byte, the agent steers by the same walls instead of looking them up again from elsewhere.
  static_assert(std::is_standard_layout_v<dtLocalBoundary>);
  std::memcpy(static_cast<void*>(&to.boundary), static_cast<const void*>(&from.boundary), sizeof from.boundary);
  to.topologyOptTime = from.topologyOptTime;
  std::copy(std::begin(from.neis), std::end(from.neis), std::begin(to.neis));
  to.nneis = from.nneis;
  to.desiredSpeed = from.desiredSpeed;
  std::copy(std::begin(from.npos), std::end(from.npos), std::begin(to.npos));
  std::copy(std::begin(from.disp), std::end(from.disp), std::begin(to.disp));
  std::copy(std::begin(from.dvel), std::end(from.dvel), std::begin(to.dvel));
  std::copy(std::begin(from.nvel), std::end(from.nvel), std::begin(to.nvel));
  std::copy(std::begin(from.vel), std::end(from.vel), std::begin(to.vel));
  to.params = from.params;
  std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
  std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
  std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
  to.ncorners = from.ncorners;
  to.targetState = from.targetState;
  to.targetRef = from.targetRef;
  std::copy(std::begin(from.targetPos), std::end(from.targetPos), std::begin(to.targetPos));
  to.targetReplan = from.targetReplan;
  to.targetReplanTime = from.targetReplanTime;
  // A path search still running belongs to the old crowd's queue: the new crowd asks again.
  if (from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) to.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
}

NavCrowd::~NavCrowd() { dtFreeCrowd(Crowd); }

dtCrowdAgent* NavCrowd::Agent(NavAgentId id) {
  if (!IsValid(id)) return nullptr;
  return Crowd->getEditableAgent(static_cast<int>(id.Index));
}

const dtCrowdAgent* NavCrowd::Agent(NavAgentId id) const {
  if (!IsValid(id)) return nullptr;
  return Crowd->getEditableAgent(static_cast<int>(id.Index));
}

bool NavCrowd::IsValid(NavAgentId id) const { return Crowd && id.IsSet() && Slots.Contains(id.Index, id.Generation); }

bool NavCrowd::IsWalking(const dtCrowdAgent& agent) const {
  return agent.state == DT_CROWDAGENT_STATE_WALKING && IsUsablePoly(agent.corridor.getFirstPoly());
}

bool NavCrowd::IsUsablePoly(unsigned int ref) const {
  const unsigned int poly = Mesh.decodePolyIdPoly(ref);
  const bool kept = poly < KnownPolys.size();
  if (kept && ref != 0 && KnownPolys[poly] == ref) return true;
  if (!Query.isValidPolyRef(ref, &Filter)) return false;
  if (kept) KnownPolys[poly] = ref;
  return true;
}

void NavCrowd::ForgetKnownPolys() {
  int polys = 0;
  const dtNavMesh& mesh = Mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
      polys = std::max(polys, tile->header->polyCount);
  KnownPolys.assign(static_cast<std::size_t>(polys), 0);
}

void NavCrowd::PlaceOn(int index, unsigned int ref, glm::vec3 point) {
  dtCrowdAgent* agent = Crowd->getEditableAgent(index);
  Copy(agent->npos, point);
  agent->corridor.reset(ref, agent->npos);
  agent->boundary.reset();
  agent->topologyOptTime = 0.0f;
  agent->ncorners = 0;
  agent->nneis = 0;
  agent->state = (ref != 0 && Slots[index].UpdatePosition) ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
}

void NavCrowd::SetAvoiding(int index, bool avoid) {
  const dtCrowdAgent* agent = Crowd->getAgent(index);
  if (((agent->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0) == avoid) return;
  dtCrowdAgentParams params = agent->params;
  params.updateFlags ^= DT_CROWD_OBSTACLE_AVOIDANCE;
  Crowd->updateAgentParameters(index, &params);
}

void NavCrowd::Rest(int index) {
  Crowd->resetMoveTarget(index);
  Slots[index].Moving = false;
  SetAvoiding(index, false);
}

void NavCrowd::Halt(int index) {
  Rest(index);
  dtCrowdAgent* agent = Crowd->getEditableAgent(index);
  Copy(agent->vel, glm::vec3(0.0f));
  Copy(agent->nvel, glm::vec3(0.0f));
  Copy(agent->dvel, glm::vec3(0.0f));
  agent->desiredSpeed = 0.0f;
}

NavAgentId NavCrowd::Add(glm::vec3 position, const NavAgentParams& params) {
  if (!Crowd || !IsUsableNavPoint(position)) return {};
  if (const std::string fault = CheckParams(params, MaxAgentRadius); !fault.empty()) {
    ReportLine() << "nav: agent refused: " << fault;
    return {};
  }
  dtCrowdAgentParams p{};
  p.radius = params.Radius;
  p.height = params.Height;
  p.maxAcceleration = params.Acceleration;
  p.maxSpeed = params.Speed;
  p.collisionQueryRange = params.Radius * COLLISION_QUERY_RADII;
  p.separationWeight = params.SeparationWeight;
  // Avoidance joins once the agent has somewhere to go (RequestTarget). The corridor is not
  // shortened by a ray ahead every frame (DT_CROWD_OPTIMIZE_VIS): the corners the agent steers by
  // are pulled straight through it anyway, and the topology pass still mends it now and then.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  if (params.SeparationWeight > 0.0f) p.updateFlags |= DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;

  const auto ground = NavClosestPoly::Find(Query, Filter, position, NavMesh::AgentPlaceDistance, NAV_ALL_AREAS);
  const glm::vec3 start = ground ? ground->Point : position;
  int index = Crowd->addAgent(&start.x, &p);
  if (index < 0 && Grow()) index = Crowd->addAgent(&start.x, &p);
  if (index < 0) return {};
  const auto slotIndex = static_cast<std::uint32_t>(index);
  Slots.InsertAt(slotIndex);
  Slots[slotIndex].StoppingDistance = params.StoppingDistance;
  PlaceOn(index, ground ? ground->Ref : 0, start);
  return NavAgentId{slotIndex, Slots.GenerationAt(slotIndex)};
}

bool NavCrowd::Remove(NavAgentId id) {
  if (!IsValid(id)) return false;
  Crowd->removeAgent(static_cast<int>(id.Index));
  Slots.Erase(id.Index);
  return true;
}

std::optional<NavPolyPoint> NavCrowd::Snap(glm::vec3 point, float radius) {
  if (const auto* known = Snaps.Find(point, radius)) return *known;
  return Snaps.Keep(point, radius, NavClosestPoly::Find(Query, Filter, point, radius, NAV_ALL_AREAS));
}

bool NavCrowd::RequestTarget(int index, glm::vec3 destination) {
  const auto target = Snap(destination, NavMesh::DestinationSnapDistance);
  if (!target) return false;
  if (!Crowd->requestMoveTarget(index, target->Ref, &target->Point.x)) return false;
  Slots[index].Moving = true;
  SetAvoiding(index, true);
  Slots[index].RequestedDestination = destination;
  return true;
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 destination) {
  dtCrowdAgent* agent = Agent(id);
  if (!agent || !IsUsableNavPoint(destination) || !Slots[id.Index].UpdatePosition || !IsWalking(*agent)) return false;
  Slot& slot = Slots[id.Index];
  if (StandsAt(*agent, slot, destination)) {
    // Already there: planning a way to the spot it stands on would cost a path search and a
    // fresh look at the walls every frame for a unit that fights in place.
    if (slot.Moving) Rest(static_cast<int>(id.Index));
    slot.RequestedDestination = destination;
    return true;
  }
  if (slot.Moving && agent->targetState != DT_CROWDAGENT_TARGET_FAILED &&
      glm::distance(destination, slot.RequestedDestination) <= SAME_DESTINATION)
    return true;
  if (slot.Moving && agent->targetState == DT_CROWDAGENT_TARGET_VALID && !agent->partial &&
      glm::distance(destination, ToVec(agent->targetPos)) <= RETARGET_DISTANCE) {
    const auto target = Snap(destination, NavMesh::DestinationSnapDistance);
    if (target && agent->corridor.moveTargetPosition(&target->Point.x, &Query, &Filter) &&
        glm::distance(ToVec(agent->corridor.getTarget()), target->Point) <= SAME_DESTINATION) {
      Copy(agent->targetPos, target->Point);
      agent->targetRef = agent->corridor.getLastPoly();
      slot.RequestedDestination = destination;
      return true;
    }
  }
  return RequestTarget(static_cast<int>(id.Index), destination);
}

bool NavCrowd::StandsAt(const dtCrowdAgent& agent, const Slot& slot, glm::vec3 point) const {
  const glm::vec3 offset = point - ToVec(agent.npos);
  const float reach = std::max(slot.StoppingDistance, NavMesh::ArriveTolerance);
  return offset.x * offset.x + offset.z * offset.z <= reach * reach && std::abs(offset.y) <= agent.params.height;
}

bool NavCrowd::SetSpeed(NavAgentId id, float speed) {
  dtCrowdAgent* agent = Agent(id);
  if (!agent || !FiniteIn(speed, 0.0f, MAX_AGENT_SPEED)) return false;
  dtCrowdAgentParams params = agent->params;
  params.maxSpeed = speed;
  Crowd->updateAgentParameters(static_cast<int>(id.Index), &params);
  return true;
}

bool NavCrowd::Warp(NavAgentId id, glm::vec3 position) {
  if (!Agent(id) || !IsUsableNavPoint(position)) return false;
  const auto ground = NavClosestPoly::Find(Query, Filter, position, NavMesh::AgentPlaceDistance, NAV_ALL_AREAS);
  if (!ground) return false;
  const int index = static_cast<int>(id.Index);
  Halt(index);
  PlaceOn(index, ground->Ref, ground->Point);
  return true;
}

bool NavCrowd::SetUpdatePosition(NavAgentId id, bool update) {
  dtCrowdAgent* agent = Agent(id);
  if (!agent) return false;
  const int index = static_cast<int>(id.Index);
  Slots[index].UpdatePosition = update;
  if (!update) {
    Halt(index);
    agent->state = DT_CROWDAGENT_STATE_INVALID;
    return true;
  }
  const glm::vec3 here = ToVec(agent->npos);
  const auto ground = NavClosestPoly::Find(Query, Filter, here, NavMesh::AgentPlaceDistance, NAV_ALL_AREAS);
  PlaceOn(index, ground ? ground->Ref : 0, ground ? ground->Point : here);
  return ground.has_value();
}

bool NavCrowd::Stop(NavAgentId id) {
  if (!Agent(id)) return false;
  Halt(static_cast<int>(id.Index));
  return true;
}

bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
  const dtCrowdAgent* agent = Agent(id);
  return agent && IsWalking(*agent);
}

bool NavCrowd::HasDestination(NavAgentId id) const { return Agent(id) && Slots[id.Index].Moving; }

std::optional<glm::vec3> NavCrowd::Position(NavAgentId id) const {
  const dtCrowdAgent* agent = Agent(id);
  if (!agent) return std::nullopt;
  return ToVec(agent->npos);
}

unsigned int NavCrowd::PolyUnder(NavAgentId id) const {
  const dtCrowdAgent* agent = Agent(id);
  return agent && IsWalking(*agent) ? agent->corridor.getFirstPoly() : 0;
}

std::optional<glm::vec3> NavCrowd::Velocity(NavAgentId id) const {
  const dtCrowdAgent* agent = Agent(id);
  if (!agent) return std::nullopt;
  return ToVec(agent->vel);
}

bool NavCrowd::MotionOnMesh(NavAgentId id, glm::vec3& position, glm::vec3& velocity) const {
  const dtCrowdAgent* agent = Agent(id);
  if (!agent || !IsWalking(*agent)) return false;
  position = ToVec(agent->npos);
  velocity = ToVec(agent->vel);
  return true;
}

std::optional<float> NavCrowd::RemainingDistance(NavAgentId id) const {
  const dtCrowdAgent* agent = Agent(id);
  if (!agent) return std::nullopt;
  if (!Slots[id.Index].Moving || !IsWalking(*agent)) return 0.0f;
  const glm::vec3 here = ToVec(agent->npos);
  // Until the crowd has planned, only the straight line to the destination is known.
  if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(here, ToVec(agent->targetPos));
  const glm::vec3 end = ToVec(agent->corridor.getTarget());
  float corners[REMAINING_CORNERS * 3];
  int count = 0;
  Query.findStraightPath(agent->npos, agent->corridor.getTarget(), agent->corridor.getPath(),
                         agent->corridor.getPathCount(), corners, nullptr, nullptr, &count, REMAINING_CORNERS);
  float total = 0.0f;
  glm::vec3 from = here;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 corner = ToVec(corners + 3 * i);
    total += glm::distance(from, corner);
    from = corner;
  }
  // A path with more turns than the buffer holds goes on straight from its last corner.
  return total + glm::distance(from, end);
}

double NavCrowd::Update(float dt) {
  if (!Crowd || Slots.LiveCount() == 0) return 0.0;
  const auto start = std::chrono::steady_clock::now();
  Crowd->update(dt, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  CheckArrivals();
  return seconds;
}

void NavCrowd::CheckArrivals() {
  for (std::uint32_t i = 0; i < Slots.SlotCount(); ++i) {
    Slot& slot = Slots[i];
    if (!Slots.IsLive(i) || !slot.Moving) continue;
    const int index = static_cast<int>(i);
    dtCrowdAgent* agent = Crowd->getEditableAgent(index);
    if (agent->targetState == DT_CROWDAGENT_TARGET_FAILED || agent->targetState == DT_CROWDAGENT_TARGET_NONE) {
      slot.Moving = false;
      continue;
    }
    if (agent->targetState != DT_CROWDAGENT_TARGET_VALID || agent->state != DT_CROWDAGENT_STATE_WALKING) continue;
    // The corridor's target is the end the agent can reach: the destination, or the
    // nearest point to it at the end of a partial path.
    const glm::vec3 offset = ToVec(agent->corridor.getTarget()) - ToVec(agent->npos);
    const float flatSq = offset.x * offset.x + offset.z * offset.z;
    const float radius = agent->params.radius;
    float reach = std::max(slot.StoppingDistance, NavMesh::ArriveTolerance);
    if (flatSq > reach * reach && flatSq <= (reach + radius) * (reach + radius)) {
      // Steering keeps an agent's body off the mesh border, so an end closer than a
      // radius to the border is reached that much sooner.
      float wall = radius;
      float hitPos[3];
      float hitNormal[3];
      if (dtStatusSucceed(Query.findDistanceToWall(agent->corridor.getLastPoly(), agent->corridor.getTarget(), radius,
                                                   &Filter, &wall, hitPos, hitNormal)))
        reach = std::max(reach, radius - wall + NavMesh::ArriveTolerance);
    }
    if (flatSq <= reach * reach && std::abs(offset.y) <= agent->params.height) Rest(index);
  }
}

void NavCrowd::PlaceAgainAfterRebuild() {
  Snaps.Clear();
  ForgetKnownPolys();
  for (std::uint32_t i = 0; i < Slots.SlotCount(); ++i) {
    Slot& slot = Slots[i];
    if (!Slots.IsLive(i)) continue;
    const int index = static_cast<int>(i);
    dtCrowdAgent* agent = Crowd->getEditableAgent(index);
    const glm::vec3 here = ToVec(agent->npos);
    if (!slot.UpdatePosition) {
      // The game owns the position; only the stale polygon reference goes.
      const auto ground = NavClosestPoly::Find(Query, Filter, here, NavMesh::AgentPlaceDistance, NAV_ALL_AREAS);
      PlaceOn(index, ground ? ground->Ref : 0, here);
      continue;
    }
    const auto ground = NavClosestPoly::Find(Query, Filter, here, NavMesh::AgentRelocateDistance, NAV_ALL_AREAS);
    const bool wasMoving = slot.Moving;
    Rest(index);
    // An agent that stays where it was keeps its speed; one pushed out of a new obstacle
    // starts again from rest.
    if (!ground || glm::distance(ground->Point, here) > RELOCATION_KEEPS_SPEED) Halt(index);
    if (!ground) {
      PlaceOn(index, 0, here);
      continue;
    }
    PlaceOn(index, ground->Ref, ground->Point);
    if (wasMoving) RequestTarget(index, slot.RequestedDestination);
  }
}

}  // namespace engine
