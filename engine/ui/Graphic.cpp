/*
 * Answers what a graphic takes from the objects above it and whether a screen point falls on it.
 * The canvas group walks start at the graphic's own object and climb to the root, so a group
 * beside the graphic counts too. Hits makes its cheap tests first and that climb last.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::GetCanvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

float Graphic::GroupAlpha() const {
  float a = 1.0f;
  for (const GameObject* g = gameObject(); g; g = g->Parent())
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>())
      if (group->enabled()) a *= group->Alpha;
  return a;
}

bool Graphic::Hits(glm::vec2 screenPoint) const {
  if (!RaycastTarget || !IsActiveAndEnabled()) return false;
  const auto* rect = dynamic_cast<const RectTransform*>(&transform());
  if (!rect) return false;
  const glm::mat4& m = rect->LocalToWorldMatrix();
  // A flattened matrix has no inverse, so this test must come before InverseTransformPoint.
  if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return false;  // scaled to nothing
  const glm::vec3 local = rect->InverseTransformPoint(glm::vec3(screenPoint, 0.0f));
  const glm::vec4 r = rect->LocalRect();
  // Points exactly on an edge count as inside.
  if (local.x < r.x || local.x > r.x + r.z || local.y < r.y || local.y > r.y + r.w) return false;
  // Most graphics a finger is tested against are elsewhere on the screen: the groups above are
  // asked only of one under it.
  for (const GameObject* g = gameObject(); g; g = g->Parent())
    for (const auto& c : g->Components())
      if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
          group && group->enabled() && !group->BlocksRaycasts)
        return false;
  return true;
}

}  // namespace engine
