#pragma once
// An engine that draws, as on the desktop: the render fixture's hidden window and renderer attached to
// a fresh engine, stepped at the fixed frame time of the other engine tests.
#include <memory>

#include "engine/runtime/Engine.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {

class WindowedEngineTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (HasFatalFailure()) return;
    EngineOptions options;
    options.HasScreen = true;
    Runtime = std::make_unique<Engine>(options);
    Player->Attach(*Runtime);
  }

  void TearDown() override {
    Runtime.reset();  // before the window it draws into
    RenderFixture::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Runtime->Step(1.0 / 60.0);
  }

  std::unique_ptr<Engine> Runtime;
};

}  // namespace engine::test
