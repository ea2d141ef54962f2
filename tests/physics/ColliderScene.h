#pragma once
// A small battlefield for the collider tests: a 10 x 10 ground on "SpawnArea", units with capsules
// on "Unit", and sphere trigger zones. Behaviours that hear trigger calls write them to a journal.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// Writes "<own object>.<Enter|Exit>.<other collider's object>" for every trigger call it gets.
class TriggerJournal : public engine::Behaviour {
 public:
  explicit TriggerJournal(std::vector<std::string>* out = nullptr) : Journal(out) {}
  void OnTriggerEnter(engine::Collider& other) override { Write("Enter", other); }
  void OnTriggerExit(engine::Collider& other) override { Write("Exit", other); }

 private:
  void Write(const char* what, engine::Collider& other) {
    if (Journal) Journal->push_back(gameObject()->Name + "." + what + "." + other.gameObject()->Name);
  }
  std::vector<std::string>* Journal;
};

class ColliderScene : public EngineTest {
 protected:
  static constexpr float UnitRadius = 0.4f;
  static constexpr float UnitHeight = 1.8f;

  engine::GameObject& Ground() {
    engine::GameObject& g = engine::GameObject::Create("Ground");
    g.SetLayer(engine::LayerMask::NameToLayer("SpawnArea"));
    g.AddComponent<engine::MeshRenderer>().Mesh = "Plane";
    g.AddComponent<engine::MeshCollider>();
    return g;
  }
  // A unit standing on the ground at `position`, its capsule from the feet up.
  engine::GameObject& Unit(const std::string& name, glm::vec3 position) {
    engine::GameObject& g = engine::GameObject::Create(name);
    g.SetLayer(engine::LayerMask::NameToLayer("Unit"));
    g.transform().SetPosition(position);
    auto& capsule = g.AddComponent<engine::CapsuleCollider>();
    capsule.Radius = UnitRadius;
    capsule.Height = UnitHeight;
    capsule.Center = {0, UnitHeight / 2, 0};
    g.AddComponent<TriggerJournal>(&TriggerCalls);
    return g;
  }
  engine::GameObject& Zone(const std::string& name, glm::vec3 position, float radius) {
    engine::GameObject& g = engine::GameObject::Create(name);
    g.transform().SetPosition(position);
    auto& sphere = g.AddComponent<engine::SphereCollider>();
    sphere.IsTrigger = true;
    sphere.Radius = radius;
    g.AddComponent<TriggerJournal>(&TriggerCalls);
    return g;
  }
  // The journal since the last call.
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(TriggerCalls);
    return out;
  }

  std::vector<std::string> TriggerCalls;
};

}  // namespace testing_support
