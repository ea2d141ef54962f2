#include "engine/platform/sdl/SdlWindow.h"
#include "tests/render/OffscreenWindow.h"

#include <gtest/gtest.h>

namespace engine {

TEST(SdlWindow, OffscreenWindowHasAnEsContextOfTheAskedSize) {
  WindowOpening opening = test::OpenOffscreenWindow(540, 960);
  ASSERT_TRUE(opening.Window) << opening.Error;
  EXPECT_EQ(opening.Window->DrawableSize(), glm::ivec2(540, 960));
  EXPECT_NE(opening.Window->GlDescription().find("OpenGL ES"), std::string::npos)
      << opening.Window->GlDescription();
  opening.Window->SwapBuffers();
}

TEST(SdlWindow, OpeningWithAnUnknownDriverFailsWithAReason) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  WindowOpening opening = SdlWindow::Open(WindowSettings{.Hidden = true});
  EXPECT_FALSE(opening.Window);
  EXPECT_NE(opening.Error.find("no-such-driver"), std::string::npos) << opening.Error;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

TEST(SdlWindow, ZeroSizeIsRefused) {
  WindowOpening opening = test::OpenOffscreenWindow(0, 960);
  EXPECT_FALSE(opening.Window);
  EXPECT_FALSE(opening.Error.empty());
}

}  // namespace engine
