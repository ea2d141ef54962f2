#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameTypes.h"

namespace quorvel {

class Unit;

// The objective: slides along z toward the side that alone holds it, takes that side's colours, and
// ends the level at a finish line.
class Bomb : public engine::Behaviour {
 public:
  template <class V>
  void Fields(V& v) {
    v("MoveSpeed", Speed);
    v("Halo", Halo);
    v("Circle", Circle);
    v("BombObject", BombObject);
    v("EnemyMaterial", EnemyMaterial);
    v("NeutralMaterial", NeutralMaterial);
    v("PlayerMaterial", PlayerMaterial);
    v("EnemyFinishLine", EnemyFinishLine);
    v("PlayerFinishLine", PlayerFinishLine);
  }

  float MoveSpeed() const { return Speed; }
  float CurrentProgress() const { return Progress; }
  bool ReachedFinishLine() const { return Finished; }
  const std::vector<engine::Ref<Unit>>& UnitsInRange() const { return InRange; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Ignores null, a dead unit and one that is already listed.
  void TriggerIn(Unit* unit);
  void TriggerOut(Unit* unit);
  void RemoveUnit(Unit* unit);
  void Reinit();
  void HideBomb();
  std::optional<TEAM> GetCurrentlyWinningTeam() const;
  // Whether the unit is in UnitsInRange(). Asked for every pair of units each frame, so each unit in
  // range carries a mark of the bomb's instead of the list being searched.
  bool IsUnitNearBomb(const Unit* unit) const;

  const engine::Color HaloEnemyColor{1, 0, 0, 1};
  const engine::Color HaloPlayerColor{0, 0, 1, 1};
  const engine::Color HaloNeutralColor{1, 1, 1, 1};

 private:
  struct SideCounts {
    int Player = 0;
    int Ai = 0;
  };
  SideCounts CountSides() const;
  // Empties UnitsInRange(), taking the mark off every unit in it.
  void ClearRange();
  void ReachFinishLine(bool win);
  void Move();
  void SetColors(engine::Color circle, engine::Color halo);
  void SetBodyMaterial(const engine::Ref<engine::Material>& material);

  float Speed = 1;
  static constexpr std::size_t UnitsInRangeRoom = 128;
  std::vector<engine::Ref<Unit>> InRange;
  engine::Ref<engine::Image> Halo;
  engine::Ref<engine::Image> Circle;
  engine::Ref<engine::GameObject> BombObject;
  engine::Ref<engine::Material> EnemyMaterial;
  engine::Ref<engine::Material> NeutralMaterial;
  engine::Ref<engine::Material> PlayerMaterial;
  engine::Ref<engine::Transform> EnemyFinishLine;
  float MaxZ = 0;
  engine::Ref<engine::Transform> PlayerFinishLine;
  float MinZ = 0;
  float Progress = 0.5f;
  engine::Color PlayerColor{};
  engine::Color EnemyColor{};
  engine::Color NeutralColor{};
  bool Finished = false;
  glm::vec3 InitialPosition{0};
  float LastDirection = 0;  // of the previous frame's slide: 0 standing, -1 or 1 moving
  // The renderer of BombObject, looked up again only when the body or its components change:
  // the material is set every frame the bomb slides.
  engine::Ref<engine::GameObject> RenderedBody;
  std::uint64_t RenderedBodyStamp = 0;
  engine::Ref<engine::MeshRenderer> BodyRenderer;
};

}  // namespace quorvel
