#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "game/core/GameTypes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace quorvel {

class Unit;

// What a player sees, read the way the bots read it: what is on the screen and where.

// Whether an object is there and shown.
bool Shown(const engine::GameObject* object);
// The centre of a user-interface element on the screen, in screen pixels; none without a rectangle.
std::optional<glm::vec2> ScreenCentre(const engine::Transform* element);
// Where a point of the field shows on the screen; none when it lies behind the camera or there is none.
std::optional<glm::vec2> ScreenPointOf(glm::vec3 world);
// The bomb's position on the field; none before the battle scene is there.
std::optional<glm::vec3> BombPosition();
// The unit of the card the player has chosen; none when no card is chosen.
Unit* ChosenUnit();
// Whether the energy gauge covers one more unit of the chosen card.
bool CanAffordChosen();

}  // namespace quorvel
