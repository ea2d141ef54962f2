#pragma once

#include "engine/core/Behaviour.h"
#include "engine/nav/NavObstacle.h"

#include <glm/vec3.hpp>

namespace engine {

// A box that agents walk around: an obstacle layout is a template of these, placed on the arena
// before its navigation mesh is updated. A carving obstacle cuts its footprint (grown by the
// surface's agent radius) out of the world mesh at every build or update of a surface while it
// is active and enabled; moving, adding or removing one changes nothing until the next build or
// update. A box that does not carve is not seen by the navigation mesh at all.
class NavMeshObstacle : public Behaviour {
 public:
  glm::vec3 Size{1.0f};    // box edges in the object's own space (scaled with it)
  glm::vec3 Center{0.0f};  // box centre in the object's own space
  bool Carve = true;

  template <class V>
  void Fields(V& v) {
    v("size", Size);
    v("center", Center);
    v("carve", Carve);
  }

  // The box in world space, as a build carves it.
  NavObstacle WorldBox() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
