#pragma once

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace navtest {

// A box of an obstacle layout, in world space.
struct Box {
  glm::vec3 Centre;
  glm::vec3 Size;
};

// A headless engine with helpers for building arenas out of scene objects.
class NavWorld : public testing_support::EngineTest {
 protected:
  // A built-in "Plane" (10 x 10) renderer under `parent`, scaled to `width` x `length`.
  static engine::GameObject& AddPlane(engine::GameObject& parent, glm::vec3 position, float width, float length,
                                      glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    engine::GameObject& plane = engine::GameObject::Create("Ground", &parent.transform());
    plane.transform().SetPosition(position);
    plane.transform().SetRotation(rotation);
    plane.transform().SetLocalScale(glm::vec3(width / 10.0f, 1.0f, length / 10.0f));
    plane.AddComponent<engine::MeshRenderer>().Mesh = "Plane";
    return plane;
  }

  // An arena object holding a surface, with no ground yet.
  static engine::NavMeshSurface& EmptySurface(const std::string& name = "Arena") {
    return engine::GameObject::Create(name).AddComponent<engine::NavMeshSurface>();
  }

  // A surface over one plane of `width` (x) by `length` (z) centred on the origin.
  static engine::NavMeshSurface& Field(float width = 40.0f, float length = 70.0f) {
    engine::NavMeshSurface& surface = EmptySurface();
    AddPlane(*surface.gameObject(), glm::vec3(0.0f), width, length);
    return surface;
  }

  // An object with an agent enabled at `position`, after `configure` has set its fields.
  static engine::NavMeshAgent& Agent(glm::vec3 position,
                                     const std::function<void(engine::NavMeshAgent&)>& configure = {}) {
    engine::GameObject& unit = engine::GameObject::Create("Unit");
    unit.transform().SetPosition(position);
    unit.SetActive(false);
    engine::NavMeshAgent& agent = unit.AddComponent<engine::NavMeshAgent>();
    if (configure) configure(agent);
    unit.SetActive(true);
    return agent;
  }

  // An obstacle layout template: one child per box, each with a cube renderer and a carving
  // obstacle, as designers make them.
  static std::unique_ptr<engine::GameObject> Layout(const std::vector<Box>& boxes) {
    auto layout = std::make_unique<engine::GameObject>("Layout");
    for (const Box& box : boxes) {
      auto block = std::make_unique<engine::GameObject>("Block");
      block->transform().SetPosition(box.Centre);
      block->transform().SetLocalScale(box.Size);
      block->AddComponent<engine::MeshRenderer>().Mesh = "Cube";
      block->AddComponent<engine::NavMeshObstacle>();
      layout->AddChild(std::move(block));
    }
    return layout;
  }

  // Steps frames until none of `agents` has a path; answers the frames taken, or -1 past
  // `maxFrames`. `eachFrame` runs after every frame.
  int RunUntilArrived(const std::vector<engine::NavMeshAgent*>& agents, int maxFrames,
                      const std::function<void()>& eachFrame = {}) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      Frames(1);
      if (eachFrame) eachFrame();
      bool walking = false;
      for (const engine::NavMeshAgent* agent : agents) walking = walking || agent->hasPath();
      if (!walking) return frame;
    }
    return -1;
  }
};

}  // namespace navtest
