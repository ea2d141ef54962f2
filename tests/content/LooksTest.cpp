// What the battle looks like, from the game's own content booted headless: every world-space canvas of
// every unit template turns to the camera (so a bar stays a flat bar whichever way its unit faces), a
// wall is bricks of its side's colour over a mortar it keeps when a computer wall takes its real
// material, and each theme's obstacles have a look of their own, unlike a wall's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/core/Camera.h"
#include "engine/core/ObjectPath.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/ThemeManager.h"
#include "game/ui/CanvasCameraRotator.h"
#include "game/units/Unit.h"
#include "game/units/UnitsManager.h"
#include "tests/support/BootedGame.h"

using namespace engine;
using namespace quorvel;

namespace {

glm::vec3 Rgb(const Material* m) { return m ? glm::vec3(m->Tint.R, m->Tint.G, m->Tint.B) : glm::vec3(-1); }

class Looks : public testing_support::BootedGame {
 protected:
  static std::vector<GameObject*> UnitTemplates() {
    std::vector<GameObject*> out;
    for (const auto* list : {&UnitsManager::Instance->PlayerUnitTemplates, &UnitsManager::Instance->EnemyUnitTemplates})
      for (const Ref<GameObject>& t : *list) out.push_back(t.Get());
    return out;
  }

  // The upright box a world canvas covers on the screen, as the renderer draws it.
  static glm::vec2 ScreenSize(const GameObject& canvas) {
    glm::vec3 corners[4];
    dynamic_cast<const RectTransform&>(canvas.transform()).WorldCorners(corners);
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& c : corners) {
      const glm::vec2 p(Camera::Main()->WorldToScreenPoint(c));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return hi - lo;
  }
};

}  // namespace

TEST_F(Looks, EveryWorldCanvasOfEveryUnitTemplateTurnsToTheCamera) {
  Seconds(0.5);
  const std::vector<GameObject*> templates = UnitTemplates();
  ASSERT_EQ(templates.size(), 6u);
  for (GameObject* t : templates) {
    int canvases = 0;
    for (Canvas* c : t->GetComponentsInChildren<Canvas>(true)) {
      if (c->Mode != Canvas::RenderMode::WorldSpace) continue;
      ++canvases;
      EXPECT_NE(c->gameObject()->GetComponent<CanvasCameraRotator>(), nullptr) << ObjectPath(*c->gameObject());
    }
    EXPECT_GE(canvases, 1) << t->Name << " shows no health bar";
  }
}

TEST_F(Looks, ABarAndALabelStayFlatBarsWhicheverWayTheirUnitFaces) {
  UntilPlayable();
  for (GameObject* t : UnitTemplates()) {
    SCOPED_TRACE(t->Name);
    std::vector<glm::vec2> sizes;
    for (float yaw : {0.0f, 90.0f, 135.0f}) {
      GameObject& unit = Instantiate(*t, {4, 0, -6}, glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
      for (Canvas* c : unit.GetComponentsInChildren<Canvas>(true)) c->gameObject()->SetActive(true);
      Frames(2);  // the rotators start, then turn their canvases
      for (Canvas* c : unit.GetComponentsInChildren<Canvas>()) {
        const glm::vec2 size = ScreenSize(*c->gameObject());
        EXPECT_GT(size.x, 2.0f * size.y) << c->gameObject()->Name << " at " << yaw << " degrees is " << size.x << " by "
                                         << size.y << " pixels";
        if (c->gameObject()->Name == "HealthBar") sizes.push_back(size);
      }
      Destroy(&unit);
      Frames(1);
    }
    ASSERT_EQ(sizes.size(), 3u);
    for (const glm::vec2& s : sizes) EXPECT_NEAR(s.x, sizes[0].x, 1.0f) << "a bar is as wide whichever way it faces";
  }
}

TEST_F(Looks, AWallIsBricksOfItsSidesColourAndAComputerWallKeepsItsMortar) {
  UntilPlayable();
  GameObject& wall = *UnitsManager::Instance->FindUnitTemplate(UnitType::WALL, TEAM::PLAYER);
  int blue = 0;
  for (const MeshRenderer* r : wall.GetComponentsInChildren<MeshRenderer>()) {
    const glm::vec3 c = Rgb(r->FirstMaterial());
    if (c.b > c.r + 0.4f && c.b > c.g + 0.25f) ++blue;
  }
  EXPECT_GE(blue, 12) << "courses of bricks in the player's blue";

  // A computer wall, ready: every part of its tier object takes its one real material; its mortar,
  // which is no part of a tier object, stays, so the bricks still read over it.
  Unit& enemy = *Instantiate(*UnitsManager::Instance->FindUnitTemplate(UnitType::WALL, TEAM::AI), {0, 0, 10},
                             glm::quat(1, 0, 0, 0))
                     .GetComponent<Unit>();
  enemy.InitUnit(1);
  Seconds(1.5);
  std::set<const Material*> drawn;
  for (const MeshRenderer* r : enemy.gameObject()->GetComponentsInChildren<MeshRenderer>())
    drawn.insert(r->FirstMaterial());
  EXPECT_EQ(drawn.size(), 2u) << "its real material and its mortar";
}

TEST_F(Looks, EachThemesObstaclesLookTheirOwnAndUnlikeAWall) {
  Seconds(0.5);
  std::set<glm::vec3, bool (*)(const glm::vec3&, const glm::vec3&)> wallColours(
      [](const glm::vec3& a, const glm::vec3& b) {
        return std::lexicographical_compare(&a.x, &a.x + 3, &b.x, &b.x + 3);
      });
  for (UnitType type : {UnitType::WALL})
    for (TEAM team : {TEAM::PLAYER, TEAM::AI})
      for (const MeshRenderer* r :
           UnitsManager::Instance->FindUnitTemplate(type, team)->GetComponentsInChildren<MeshRenderer>(true))
        if (const Material* m = r->FirstMaterial(); m && m->Tint.A >= 1.0f) wallColours.insert(Rgb(m));  // not a ghost

  std::vector<std::set<const Material*>> byTheme;
  for (const Ref<LevelTheme>& theme : ThemeManager::Instance->Themes) {
    std::set<const Material*> materials;
    std::set<std::string> meshes;
    for (const Ref<GameObject>& layout : theme->Obstacles) {
      for (const MeshRenderer* r : layout->GetComponentsInChildren<MeshRenderer>(true)) {
        materials.insert(r->FirstMaterial());
        meshes.insert(r->Mesh);
        for (const glm::vec3& w : wallColours)
          EXPECT_GT(glm::distance(Rgb(r->FirstMaterial()), w), 0.15f)
              << ObjectPath(*r->gameObject()) << " looks like a wall";
      }
    }
    meshes.erase("Cube");
    EXPECT_FALSE(meshes.empty()) << theme->Path << " draws its obstacles as boxes only";
    for (const auto& other : byTheme)
      for (const Material* m : materials) EXPECT_EQ(other.count(m), 0u) << theme->Path << " shares an obstacle's look";
    byTheme.push_back(materials);
  }
  EXPECT_EQ(byTheme.size(), 3u);
}
