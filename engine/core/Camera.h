#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/geometry/Ray.h"

namespace engine {

// A camera on a scene object, looking along the object's forward (+z). Screen points are pixels with
// the origin at the lower-left corner of the screen.
class Camera : public Behaviour {
 public:
  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000.0f;
  bool Orthographic = false;
  float OrthographicSize = 5.0f;  // half the view height, world units
  Color BackgroundColor{0.53f, 0.75f, 0.92f, 1.0f};
  bool IsMain = true;  // the scene's main camera
  int Depth = 0;       // cameras draw in increasing depth

  template <class V>
  void Fields(V& v) {
    v("fieldOfView", FieldOfView);
    v("nearClipPlane", NearClipPlane);
    v("farClipPlane", FarClipPlane);
    v("orthographic", Orthographic);
    v("orthographicSize", OrthographicSize);
    v("backgroundColor", BackgroundColor);
    v("isMain", IsMain);
    v("depth", Depth);
  }

  // The first enabled main camera, or null.
  static Camera* Main();

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  float Aspect() const;
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // Screen pixels and, in z, the distance in front of the camera (negative: behind it).
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
