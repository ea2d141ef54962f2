#include "game/ui/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/ui/CameraManager.h"
#include "game/ui/UIManager.h"

namespace quorvel {

namespace {

// The rows the HUD leaves to the battlefield; the whole screen without a HUD.
glm::vec2 FreeRows() {
  if (const UIManager* ui = UIManager::Instance.Get()) return ui->BattlefieldRows();
  return {0.0f, static_cast<float>(engine::Screen::Height())};
}

}  // namespace

void CameraFraming::Start() {
  Framed = GetComponent<engine::Camera>();
  Fit();
}

void CameraFraming::LateUpdate() {
  const glm::ivec2 screen(engine::Screen::Width(), engine::Screen::Height());
  if (screen != FittedScreen || FreeRows() != FittedRows) Fit();
}

void CameraFraming::Fit() {
  if (!Framed) return;
  const glm::ivec2 screen(engine::Screen::Width(), engine::Screen::Height());
  const glm::vec2 rows = FreeRows();
  const CameraManager* manager = GetComponent<CameraManager>();
  const glm::vec3 rest = manager ? manager->InitialPosition() : transform().Position();
  Framed->FieldOfView = FitFieldOfView(screen, rows, rest, transform().Rotation());
  FittedScreen = screen;
  FittedRows = rows;
}

float CameraFraming::FitFieldOfView(glm::ivec2 screen, glm::vec2 rows, glm::vec3 position,
                                    const glm::quat& rotation) const {
  const glm::vec2 size = glm::max(glm::vec2(screen), glm::vec2(1.0f));
  const float margin = Margin * size.y;
  const glm::vec2 half = 0.5f * size;
  // Pixels from the screen's middle to each edge a point may reach; a row band that misses the middle
  // still leaves a pixel on its side.
  const float up = std::max(1.0f, std::min(rows.y, size.y) - margin - half.y);
  const float down = std::max(1.0f, half.y - std::max(rows.x, 0.0f) - margin);
  const float across = std::max(1.0f, half.x - margin);
  const float aspect = size.x / size.y;
  // The tangent of half the field of view that puts a point at view slope s at `reach` pixels from
  // the middle of a half-extent of `extent` pixels is s * extent / reach.
  float tangent = std::tan(glm::radians(MinFieldOfView) * 0.5f);
  const glm::quat toCamera = glm::inverse(rotation);
  for (const glm::vec3& p : FramedPoints) {
    const glm::vec3 v = toCamera * (p - position);  // the camera looks along its +z
    if (v.z <= 1e-3f) return MaxFieldOfView;        // behind the camera: nothing frames it
    const float sy = v.y / v.z, sx = v.x / v.z;
    tangent = std::max(tangent, sy >= 0.0f ? sy * half.y / up : -sy * half.y / down);
    tangent = std::max(tangent, std::abs(sx) / aspect * half.x / across);
  }
  const float degrees = glm::degrees(2.0f * std::atan(tangent));
  return std::clamp(degrees, MinFieldOfView, MaxFieldOfView);
}

}  // namespace quorvel
