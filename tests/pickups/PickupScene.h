#pragma once
// Small scenes for the pick-up kit, written as scene files so that the kit's designer fields are set
// the way a designer sets them. A holder "H" at `at` has its stack anchor "H/Stack" one unit up; an
// item is a small trigger box with a Stackable.
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/HapticPulse.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/RecordingHapticBackend.h"
#include "game/core/GameRegistration.h"
#include "game/pickups/Stackable.h"
#include "game/pickups/StackableHolder.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class PickupScene : public EngineTest {
 protected:
  PickupScene() {
    quorvel::RegisterGameTypes();
    Runtime->Service<engine::AssetDatabase>().SetRoot(Dir.Path());
  }

  static std::string Vec(glm::vec3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
  }
  // `types`: the accepted types as JSON strings, e.g. R"("INGOT", "OTHER")".
  static std::string Holder(const std::string& name, glm::vec3 at, const std::string& types) {
    return R"({"name": ")" + name + R"(", "position": )" + Vec(at) + R"(, "components": [
      {"type": "StackableHolder", "SuitableTypes": [)" +
           types + R"(], "StackablesHolder": ")" + name + R"(/Stack"}],
      "children": [{"name": "Stack", "position": [0, 1, 0]}]})";
  }
  static std::string Item(const std::string& name, glm::vec3 at, const std::string& type = "INGOT") {
    return R"({"name": ")" + name + R"(", "position": )" + Vec(at) + R"(, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.3, 0.3]},
      {"type": "Stackable", "Type": ")" +
           type + R"("}]})";
  }

  // Loads the objects as the whole scene (replacing the last one) and names its roots for lookup.
  engine::Scene& Load(const std::vector<std::string>& objects) {
    std::string list;
    for (const std::string& o : objects) list += (list.empty() ? "" : ",\n") + o;
    engine::Scene& scene = LoadSceneText(Dir.Path(), R"({"type": "Scene", "objects": [)" + list + "]}");
    Named.clear();
    for (engine::GameObject* root : scene.GetRootGameObjects()) Named[root->Name] = root;
    Pulses();
    return scene;
  }
  engine::GameObject& Object(const std::string& name) {
    engine::GameObject* g = Named.at(name).Get();
    EXPECT_TRUE(g) << name << " is gone";
    return *g;
  }
  quorvel::StackableHolder& HolderOf(const std::string& name) {
    return *Object(name).GetComponent<quorvel::StackableHolder>();
  }
  quorvel::Stackable& ItemOf(const std::string& name) { return *Object(name).GetComponent<quorvel::Stackable>(); }
  engine::Transform& Anchor(const std::string& holder) { return *HolderOf(holder).StackablesHolder(); }

  // The haptic pulses since the last call.
  std::vector<engine::HapticPulse> Pulses() {
    auto* recorder = Runtime->Service<engine::PlatformServices>().Recorder();
    std::vector<engine::HapticPulse> out(recorder->Pulses().begin(), recorder->Pulses().end());
    recorder->Clear();
    return out;
  }
  static std::vector<engine::HapticPulse> Lights(size_t n) {
    return std::vector<engine::HapticPulse>(n, engine::HapticPulse::Light);
  }

  // The names of a holder's stack, bottom first.
  std::vector<std::string> StackOf(const std::string& holder) {
    std::vector<std::string> out;
    for (const auto& s : HolderOf(holder).currentStackables()) out.push_back(s ? s->gameObject()->Name : "(gone)");
    return out;
  }

  TempDir Dir;
  std::map<std::string, engine::Ref<engine::GameObject>> Named;
};

}  // namespace testing_support
