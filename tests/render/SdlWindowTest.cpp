/*
 * Opens SDL windows and checks both outcomes of a WindowOpening: a window that answers for its
 * size and context, or no window and an error text.
 */
#include "engine/platform/sdl/SdlWindow.h"
#include "tests/render/OffscreenWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {

TEST(SdlWindow, OffscreenWindowHasAnEsContextOfTheAskedSize) {
  WindowOpening opening = test::OpenOffscreenWindow(540, 960);
  ASSERT_TRUE(opening.Window) << opening.Error;
  EXPECT_EQ(opening.Window->DrawableSize(), glm::ivec2(540, 960));
  EXPECT_NE(opening.Window->GlDescription().find("OpenGL ES"), std::string::npos) << opening.Window->GlDescription();
  opening.Window->SwapBuffers();
}

// SDL video stays up once a window has opened, so the failure is shown in a fresh process.
TEST(SdlWindow, OpeningWithAnUnknownDriverFailsWithAReason) {
  // The threadsafe style runs the test program anew for the child, so SDL started by an earlier
  // test is not carried over, and the changed environment variable stays out of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        WindowSettings settings;
        settings.Hidden = true;
        WindowOpening opening = SdlWindow::Open(settings);
        const bool explained = !opening.Window && opening.Error.find("no-such-driver") != std::string::npos;
        std::exit(explained ? 0 : 1);
      },
      testing::ExitedWithCode(0), "quorvel: window: .*no-such-driver");
}

TEST(SdlWindow, ZeroSizeIsRefused) {
  // One zero side is enough for refusal.
  WindowOpening opening = test::OpenOffscreenWindow(0, 960);
  EXPECT_FALSE(opening.Window);
  EXPECT_FALSE(opening.Error.empty());
}

}  // namespace engine
