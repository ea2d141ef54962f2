#pragma once
// A hidden offscreen window with a renderer, and a camera looking down at the origin, as the battle
// camera does.
#include "engine/render/FrameRenderer.h"
#include "tests/render/OffscreenWindow.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 270;
  static constexpr int HEIGHT = 480;

  void SetUp() override {
    DesktopOpening opening = OpenOffscreenPlayer(WIDTH, HEIGHT);
    ASSERT_TRUE(opening.Player) << opening.Error;
    Player = std::move(opening.Player);
    Gpu = &Player->Renderer();
    // The software driver the tests run on would be given the reduced quality: test everything.
    Gpu->SetQuality(RenderQuality::Full);
  }

  void TearDown() override { Player.reset(); }

  RenderFrame Frame() const {
    RenderFrame frame;
    frame.Camera.View = glm::lookAt(glm::vec3(0, 6, 7), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    frame.Camera.Projection = glm::perspective(glm::radians(50.0f), static_cast<float>(WIDTH) / HEIGHT, 0.1f, 100.0f);
    frame.Camera.ViewportSize = {WIDTH, HEIGHT};
    frame.Camera.ClearColour = {0.1f, 0.1f, 0.3f, 1.0f};
    frame.Shadows.BoxMin = {-10, -1, -10};
    frame.Shadows.BoxMax = {10, 4, 10};
    return frame;
  }

 public:
  // Pixel (from the top left) where a world point lands with the frame's camera.
  static glm::ivec2 PixelOf(const RenderFrame& frame, glm::vec3 world) {
    const glm::vec4 clip = frame.Camera.Projection * frame.Camera.View * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * WIDTH), static_cast<int>((0.5f - ndc.y * 0.5f) * HEIGHT)};
  }

  static MeshInstance Instance(PrimitiveKind kind, glm::mat4 model, glm::vec4 colour) {
    MeshInstance instance;
    instance.Mesh = BuiltInMesh(kind);
    instance.Model = model;
    instance.Material.BaseColour = colour;
    return instance;
  }

  static MeshInstance Ground(glm::vec4 colour = {0.5f, 0.5f, 0.5f, 1.0f}) {
    MeshInstance ground = Instance(PrimitiveKind::Quad, glm::scale(glm::mat4(1.0f), glm::vec3(20, 1, 20)), colour);
    ground.Material.CastsShadow = false;
    return ground;
  }

 protected:
  std::unique_ptr<DesktopPlayer> Player;  // the window and its renderer
  FrameRenderer* Gpu = nullptr;
};

}  // namespace engine::test
