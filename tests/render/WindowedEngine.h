#pragma once
// A headless engine that draws: an offscreen window and renderer attached to the engine's render
// system, at a small portrait size, with the fixed frame time of the other engine tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/render/OffscreenWindow.h"

namespace engine::test {

class WindowedEngineTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 270;
  static constexpr int HEIGHT = 480;

  void SetUp() override {
    WindowOpening opening = OpenOffscreenWindow(WIDTH, HEIGHT);
    ASSERT_TRUE(opening.Window) << opening.Error;
    window = std::move(opening.Window);
    FrameRendererCreation creation = FrameRenderer::Create();
    ASSERT_TRUE(creation.FrameRenderer) << creation.Error;
    gpu = std::move(creation.FrameRenderer);
    EngineOptions options;
    options.hasScreen = true;
    engine = std::make_unique<Engine>(options);
    Screen::SetSize(WIDTH, HEIGHT);
    engine->Service<RenderSystem>().AttachRenderer(gpu.get());
  }

  void TearDown() override {
    engine.reset();
    gpu.reset();
    window.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(1.0 / 60.0);
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<FrameRenderer> gpu;
  std::unique_ptr<Engine> engine;
};

}  // namespace engine::test
