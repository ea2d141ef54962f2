/*
 * Keeps a per-World list of enabled cameras, from which Main picks, and converts between world
 * space and screen pixels. Both conversions use the same view and projection matrices, so a change
 * to either matrix affects picking and screen placement together.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The enabled cameras in the order they were enabled.
struct CameraList : EngineSystem {
  std::vector<Camera*> Cameras;
};

}  // namespace

// The list holds raw pointers, so OnDisable must remove this one before the camera is freed.
void Camera::OnEnable() { World::Current().Service<CameraList>().Cameras.push_back(this); }

void Camera::OnDisable() {
  if (auto* list = World::Current().FindService<CameraList>()) std::erase(list->Cameras, this);
}

Camera* Camera::Main() {
  if (!World::HasCurrent()) return nullptr;
  auto* list = World::Current().FindService<CameraList>();
  if (!list) return nullptr;
  // A camera marked for destruction can still be listed until it is disabled, so it is skipped
  // here.
  for (Camera* c : list->Cameras)
    if (c->IsMain && !c->gameObject()->IsDestroyPending()) return c;
  return nullptr;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

glm::mat4 Camera::ViewMatrix() const {
  // The camera looks along its +z; the projection below looks along -z, so flip z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * transform().WorldToLocalMatrix();
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  // The width follows from the height: size 5 on a 540 by 960 screen spans 2.8125 units either
  // side.
  if (Orthographic)
    return glm::ortho(-OrthographicSize * aspect, OrthographicSize * aspect, -OrthographicSize, OrthographicSize,
                      NearClipPlane, FarClipPlane);
  return glm::perspective(glm::radians(FieldOfView), aspect, NearClipPlane, FarClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 p) const {
  // Pixels map to -1..1: on a 540-pixel width, x = 270 gives 0 and x = 540 gives 1.
  const glm::vec2 ndc(2.0f * p.x / Screen::Width() - 1.0f, 2.0f * p.y / Screen::Height() - 1.0f);
  const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray r;
  // The ray starts at the unprojected point of depth -1, not at the camera's position.
  r.Origin = glm::vec3(nearPoint);
  r.Direction = glm::normalize(glm::vec3(farPoint - nearPoint));
  return r;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  // In perspective, w is 0 for a point level with the camera; dividing by 1 instead avoids
  // infinities.
  const glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
  return {(ndc.x + 1.0f) * 0.5f * Screen::Width(), (ndc.y + 1.0f) * 0.5f * Screen::Height(), -view.z};
}

}  // namespace engine
